// Where the help dictionary is stored: the wallet's data folder (kept apart so that the builder
// compiles without the path table, as the fuzz targets need).
#include "app/core/zyr_paths.h"
#include "app/ui/console/zyr_help_dictionary_builder.h"

QString ZyrHelpDictionaryBuilder::defaultDictionaryPath()
{
    return Zyr::WalletDefines::WalletStorage::DATA_PATH + "/dictionary.bin";
}

ZyrHelpDictionaryBuilder::ZyrHelpDictionaryBuilder(QObject* parent)
    : ZyrHelpDictionaryBuilder(defaultDictionaryPath(), parent)
{
}
