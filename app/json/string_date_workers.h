// QML string and date helpers, published as "stringWorker" and "dateWorker".
//
// ZyrStringWorker compares and rewrites decimal amount texts as character strings;
// ZyrDateWorker turns "yyyy-MM-dd" dates into labels ("Today", "Yesterday" or a written-out
// date in English) and formats the current time. Stateless; called on the main thread.
#pragma once

#include <QObject>
#include <QString>

class ZyrStringWorker : public QObject {
    Q_OBJECT
public:
    explicit ZyrStringWorker(QObject* parent = nullptr) : QObject(parent) {}

    // True when the balance is at least the amount as decimal numbers ("5" covers "5.0");
    // false when either text is no plain non-negative decimal number.
    Q_INVOKABLE bool testAmount(const QString& balance, const QString& amount) const;
    // Without leading zeros and, when there is a point, without trailing zeros.
    Q_INVOKABLE QString clearZeros(const QString& str) const;
    // 1, 0 or -1: the longer text is greater, equal lengths compare by code units.
    Q_INVOKABLE int compareStringNumbers1(const QString& str1, const QString& str2) const;
    // 1, 0 or -1 by code units from the left.
    Q_INVOKABLE int compareStringNumbers2(const QString& str1, const QString& str2) const;
    // The coin text moved 18 places to the right, without leading zeros.
    Q_INVOKABLE QString toMivanto(const QString& str) const;
};

class ZyrDateWorker : public QObject {
    Q_OBJECT
public:
    explicit ZyrDateWorker(QObject* parent = nullptr) : QObject(parent) {}

    // The current local date and time; an empty format means "yyyy-MM-dd".
    Q_INVOKABLE QString getCurrentDate(const QString& format) const;
    // A "yyyy-MM-dd" date written with `format` in the en_US locale; empty when unreadable.
    Q_INVOKABLE QString getDate(const QString& date, const QString& format) const;
    // "Today", "Yesterday" or the date as "MMMM, d, yyyy".
    Q_INVOKABLE QString getDateString(const QString& date) const;
};
