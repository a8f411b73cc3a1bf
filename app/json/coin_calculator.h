// QML amount calculators.
//
// ZyrCoinCalculator (a creatable QML type, module "ZyrCoinCalculator" 1.0) reads every text
// by the text rule of Zyr::Coin (a point: coins; plain digits: mivanto) and answers in
// canonical coin text. ZyrMathWorker (published to QML as "mathWorker") reads its arguments
// as whole numbers of mivanto and answers in mivanto digits or coin text as asked. Both are
// stateless and called on the main thread; a negative difference is 0 with an error record,
// never a wrapped-around 256-bit amount.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class ZyrCoinCalculator : public QObject {
    Q_OBJECT
public:
    explicit ZyrCoinCalculator(QObject* parent = nullptr) : QObject(parent) {}

    // Registers the QML type "ZyrCoinCalculator" in the module of the same name, version 1.0.
    static void registerQmlType();

    // A sum or product beyond 2^256 - 1 mivanto gives an empty text (with an error record):
    // the form that asked refuses the amount.
    Q_INVOKABLE QString add(const QString& value1, const QString& value2) const;
    Q_INVOKABLE QString subtract(const QString& value1, const QString& value2) const;
    Q_INVOKABLE QString multiply(const QString& value, const QString& multiplier) const;
    Q_INVOKABLE QString divide(const QString& value, const QString& divisor) const;
    Q_INVOKABLE bool isGreater(const QString& value1, const QString& value2) const;
    Q_INVOKABLE bool isLess(const QString& value1, const QString& value2) const;
    Q_INVOKABLE bool isEqual(const QString& value1, const QString& value2) const;
    Q_INVOKABLE bool isGreaterOrEqual(const QString& value1, const QString& value2) const;
    Q_INVOKABLE bool isLessOrEqual(const QString& value1, const QString& value2) const;
    Q_INVOKABLE QString max(const QString& value1, const QString& value2) const;
    Q_INVOKABLE QString min(const QString& value1, const QString& value2) const;
    // Only canonical texts pass: "1.5", "0.0", mivanto digits such as "15" or "0".
    Q_INVOKABLE bool isValid(const QString& value) const;
    // The coin text cut (never rounded) to decimalPlaces decimals, canonical again.
    Q_INVOKABLE QString roundToPrecision(const QString& value, int decimalPlaces) const;
    Q_INVOKABLE QString toMivanto(const QString& coinValue) const;
    Q_INVOKABLE QString fromMivanto(const QString& mivantoValue) const;
};

class ZyrMathWorker : public QObject {
    Q_OBJECT
public:
    explicit ZyrMathWorker(QObject* parent = nullptr) : QObject(parent) {}

    // An empty argument gives "0"; results are mivanto digits when getMivanto is true,
    // else coin text. A sum beyond 2^256 - 1 mivanto gives "0" and an error record.
    Q_INVOKABLE QVariant sumCoins(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const;
    // arg2 greater than arg1 gives 0 and the error record of a negative result.
    Q_INVOKABLE QVariant subCoins(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const;
    // multCoins (floor(a * b / 10^18), exact) and multMivanto: a product beyond 2^256 - 1
    // mivanto gives an empty text and an error record.
    Q_INVOKABLE QVariant multCoins(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const;
    Q_INVOKABLE QVariant divCoins(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const;
    Q_INVOKABLE QVariant multMivanto(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const;
    Q_INVOKABLE QVariant divMivanto(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const;
    Q_INVOKABLE QVariant isEqual(const QVariant& arg1, const QVariant& arg2) const;
    Q_INVOKABLE QVariant balanceToCoins(const QVariant& balance) const;
    Q_INVOKABLE QVariant coinsToBalance(const QVariant& coins) const;
    // Sum of two decimal numbers as floating point, with the larger count of decimals.
    Q_INVOKABLE QString summDouble(const QString& value, const QString& step) const;
};
