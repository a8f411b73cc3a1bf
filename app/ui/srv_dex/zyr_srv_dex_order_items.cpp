/*
 * Ties the member names of four DEX record types to the text names under which their list models
 * offer them, one constant table per type. A record's fieldTable() hands out a view of its table,
 * and the generic record and model code reads fields through that view instead of knowing the
 * members. The position in a table is part of the contract, because it fixes the role number, so a
 * table and the members of its class have to change together.
 */
#include "app/ui/srv_dex/zyr_srv_dex_order_items.h"

#include "app/ui/models/zyr_generic_fields.h"

namespace {

using Order = ZyrSrvDexOrderItem;
// With the roles counted from 256, hash is role 256, price (fourth entry) is 259 and isFromMempool
// (last) is 279. Inserting an entry in the middle shifts the number of every later role, so code
// that keeps role numbers would then read another field.
constexpr ZyrField<Order> s_orderFields[] = {
    zyrField<&Order::hash>("hash"),
    zyrField<&Order::tailHash>("tailHash"),
    zyrField<&Order::side>("side"),
    zyrField<&Order::price>("price"),
    zyrField<&Order::valueSell>("valueSell"),
    zyrField<&Order::amount>("amount"),
    zyrField<&Order::amountTotal>("amountTotal"),
    zyrField<&Order::filled>("filled"),
    zyrField<&Order::date>("date"),
    zyrField<&Order::fullDate>("fullDate"),
    zyrField<&Order::timestamp>("timestamp"),
    zyrField<&Order::seller>("seller"),
    zyrField<&Order::network>("network"),
    zyrField<&Order::pair>("pair"),
    zyrField<&Order::baseToken>("baseToken"),
    zyrField<&Order::quoteToken>("quoteToken"),
    zyrField<&Order::minFillPolicy>("minFillPolicy"),
    zyrField<&Order::minFillValue>("minFillValue"),
    zyrField<&Order::minFillPct>("minFillPct"),
    zyrField<&Order::filledPct>("filledPct"),
    zyrField<&Order::pendingStatus>("pendingStatus"),
    zyrField<&Order::queueHash>("queueHash"),
    zyrField<&Order::isPending>("isPending"),
    zyrField<&Order::isFromMempool>("isFromMempool"),
};

using Xchange = ZyrSrvXchangeOrderItem;
// The order differs from the table above: role 259 is timestamp here but price there. A role
// number therefore means something only together with its own model, and code serving both models
// has to go by name.
constexpr ZyrField<Xchange> s_xchangeFields[] = {
    zyrField<&Xchange::hash>("hash"),
    zyrField<&Xchange::date>("date"),
    zyrField<&Xchange::fullDate>("fullDate"),
    zyrField<&Xchange::timestamp>("timestamp"),
    zyrField<&Xchange::status>("status"),
    zyrField<&Xchange::proposedAmount>("proposedAmount"),
    zyrField<&Xchange::remainingAmount>("remainingAmount"),
    zyrField<&Xchange::filledPct>("filledPct"),
    zyrField<&Xchange::tokenBuy>("tokenBuy"),
    zyrField<&Xchange::tokenSell>("tokenSell"),
    zyrField<&Xchange::rate>("rate"),
    zyrField<&Xchange::network>("network"),
    zyrField<&Xchange::ownerAddr>("ownerAddr"),
    zyrField<&Xchange::baseToken>("baseToken"),
    zyrField<&Xchange::quoteToken>("quoteToken"),
    zyrField<&Xchange::amount>("amount"),
    zyrField<&Xchange::side>("side"),
    zyrField<&Xchange::price>("price"),
    zyrField<&Xchange::pendingStatus>("pendingStatus"),
    zyrField<&Xchange::queueHash>("queueHash"),
    zyrField<&Xchange::isPending>("isPending"),
};

using Summary = ZyrSrvDexOrderHistoryItem;
// The first entry, orderRoot, is also the whole key of the record. The percentage is published as
// filledPercent here, while the other three tables say filledPct, so a delegate cannot be shared
// between them unchanged.
constexpr ZyrField<Summary> s_summaryFields[] = {
    zyrField<&Summary::orderRoot>("orderRoot"),
    zyrField<&Summary::lastTxHash>("lastTxHash"),
    zyrField<&Summary::pair>("pair"),
    zyrField<&Summary::network>("network"),
    zyrField<&Summary::baseToken>("baseToken"),
    zyrField<&Summary::quoteToken>("quoteToken"),
    zyrField<&Summary::side>("side"),
    zyrField<&Summary::price>("price"),
    zyrField<&Summary::totalAmount>("totalAmount"),
    zyrField<&Summary::lockedCurrent>("lockedCurrent"),
    zyrField<&Summary::filledAmount>("filledAmount"),
    zyrField<&Summary::remainingAmount>("remainingAmount"),
    zyrField<&Summary::unlockedAmount>("unlockedAmount"),
    zyrField<&Summary::filledPercent>("filledPercent"),
    zyrField<&Summary::status>("status"),
    zyrField<&Summary::createdTs>("createdTs"),
    zyrField<&Summary::createdDate>("createdDate"),
    zyrField<&Summary::lastEventTs>("lastEventTs"),
    zyrField<&Summary::lastEventDate>("lastEventDate"),
    zyrField<&Summary::fullDate>("fullDate"),
    zyrField<&Summary::lastEvent>("lastEvent"),
    zyrField<&Summary::seller>("seller"),
    zyrField<&Summary::eventsCount>("eventsCount"),
};

using Trade = ZyrSrvDexTradeHistoryItem;
// The display role answers with ts, a number, since it is field 0. The two key members, txHash and
// prevTail, sit at positions 5 and 6, which makes them roles 261 and 262.
constexpr ZyrField<Trade> s_tradeFields[] = {
    zyrField<&Trade::ts>("ts"),
    zyrField<&Trade::tsStr>("tsStr"),
    zyrField<&Trade::price>("price"),
    zyrField<&Trade::base>("base"),
    zyrField<&Trade::quote>("quote"),
    zyrField<&Trade::txHash>("txHash"),
    zyrField<&Trade::prevTail>("prevTail"),
    zyrField<&Trade::orderRoot>("orderRoot"),
    zyrField<&Trade::side>("side"),
    zyrField<&Trade::seller>("seller"),
    zyrField<&Trade::buyer>("buyer"),
    zyrField<&Trade::type>("type"),
    zyrField<&Trade::filledPct>("filledPct"),
    zyrField<&Trade::pair>("pair"),
    zyrField<&Trade::network>("network"),
    zyrField<&Trade::baseToken>("baseToken"),
    zyrField<&Trade::quoteToken>("quoteToken"),
    zyrField<&Trade::role>("role"),
    zyrField<&Trade::date>("date"),
    zyrField<&Trade::fullDate>("fullDate"),
    zyrField<&Trade::status>("status"),
};

} // namespace

// The aliases name the real classes, so these lines define the static members declared in the
// header. The returned span copies nothing and stays valid for the whole run, because the tables
// have static storage.
std::span<const ZyrField<Order>> Order::fieldTable() { return s_orderFields; }
std::span<const ZyrField<Xchange>> Xchange::fieldTable() { return s_xchangeFields; }
std::span<const ZyrField<Summary>> Summary::fieldTable() { return s_summaryFields; }
std::span<const ZyrField<Trade>> Trade::fieldTable() { return s_tradeFields; }

ZYR_SRV_DEX_RECORD_INSTANCES(ZyrSrvDexOrderItem);
ZYR_SRV_DEX_RECORD_INSTANCES(ZyrSrvXchangeOrderItem);
ZYR_SRV_DEX_RECORD_INSTANCES(ZyrSrvDexOrderHistoryItem);
ZYR_SRV_DEX_RECORD_INSTANCES(ZyrSrvDexTradeHistoryItem);
