// The list models and bridges of the order record types (zyr_srv_dex_order_items.h), apart
// from the records' own file so that readers of replies can link the records alone.
#include "app/ui/srv_dex/zyr_srv_dex_order_items.h"

#include "app/ui/models/zyr_generic_bridge_impl.h"
#include "app/ui/models/zyr_generic_model_impl.h"

ZYR_SRV_DEX_MODEL_INSTANCES(ZyrSrvDexOrderItem);
ZYR_SRV_DEX_MODEL_INSTANCES(ZyrSrvXchangeOrderItem);
ZYR_SRV_DEX_MODEL_INSTANCES(ZyrSrvDexOrderHistoryItem);
ZYR_SRV_DEX_MODEL_INSTANCES(ZyrSrvDexTradeHistoryItem);
