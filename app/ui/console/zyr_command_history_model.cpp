// Console models; see zyr_command_history_model.h.
#include "app/ui/console/zyr_command_history_model.h"

ZyrCommandHistoryModel* ZyrCommandHistoryModel::instance()
{
    static ZyrCommandHistoryModel* s_model = new ZyrCommandHistoryModel;
    return s_model;
}
