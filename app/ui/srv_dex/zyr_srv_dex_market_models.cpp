// The list models and bridges of the market record types (zyr_srv_dex_market_items.h), apart
// from the records' own file so that readers of replies can link the records alone.
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"

#include "app/ui/models/zyr_generic_bridge_impl.h"
#include "app/ui/models/zyr_generic_model_impl.h"

ZYR_SRV_DEX_MODEL_INSTANCES(ZyrSrvDexPairItem);
ZYR_SRV_DEX_MODEL_INSTANCES(ZyrSrvDexPriceItem);
ZYR_SRV_DEX_MODEL_INSTANCES(ZyrSrvDexStatsItem);
ZYR_SRV_DEX_MODEL_INSTANCES(ZyrSrvDexCandleItem);
ZYR_SRV_DEX_MODEL_INSTANCES(ZyrSrvDexOrderBookItem);
ZYR_SRV_DEX_MODEL_INSTANCES(ZyrSrvDexSlippageResult);
