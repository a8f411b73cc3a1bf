// Entry point of the wallet: the start-up sequence does everything.
#include "app/shell/zyr_startup.h"

int main(int argc, char** argv)
{
    return qMain(argc, argv);
}
