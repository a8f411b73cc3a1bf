// Every command formatter class, one ZYR_UI_FORMATTER line each (the order does not matter:
// the factory's tables are sorted by name). Include with ZYR_UI_FORMATTER defined.
ZYR_UI_FORMATTER(ZyrTxCreateFormatter)
ZYR_UI_FORMATTER(ZyrTxJsonFormatter)
