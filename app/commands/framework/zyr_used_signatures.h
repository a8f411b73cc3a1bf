// The record of dApp signatures already used in place of the user's approval, so that none
// runs twice: not after the wall clock moves (set back an hour, or forward and back), and not
// after a restart.
//
// A signature names its signing time; it is taken only while that time is within the
// router's window of "now". A clock that is set back can bring any past signing time into the
// window again, so a used nonce is never simply forgotten: once its signing time lies well
// behind the latest reading of the clock seen (twice the window), it is folded into its
// certificate's floor, and a signature signed at or before the floor is never taken again
// (it goes to the user). The nonces still held are bounded per certificate and in all; over
// a bound, the certificate holding the most folds its oldest. A fresh signature always lies
// above the floor on an honest clock, so only a replay, or a dApp whose clock was set back,
// meets it.
//
// The record lives in its own file (0600, replaced whole) and is written before `use`
// answers Fresh: a signature that ran is on disk before its answer can leave. A file that
// cannot be read is kept aside ("<name>.unreadable") and every signature signed up to one
// window after that start goes to the user. A record that cannot be written turns the
// signature away (NotSaved): the user decides then.
//
// Main thread only (the router's).
#pragma once

#include "app/core/zyr_thread_checks.h"

#include <QHash>
#include <QString>

class ZyrUsedSignatures {
public:
    static constexpr int kPerCertificate = 512;
    static constexpr int kTotal = 4096;
    static constexpr int kMaxNonceChars = 128;

    enum class Verdict { Fresh, Repeated, BelowFloor, NotSaved, Refused };

    // `window`: seconds a signing time may lie from "now" (the router's window).
    ZyrUsedSignatures(const QString& path, qint64 window);

    // Records the certificate's nonce signed at `signedAt`, read "now" as `now`. Fresh only
    // when it was never used, lies above the certificate's floor, and the record is on disk.
    // Refused: a nonce over kMaxNonceChars.
    Verdict use(const QString& certificate, const QString& nonce, qint64 signedAt, qint64 now);

    QString path() const { ZYR_ASSERT_MAIN_THREAD(); return m_path; }
    qint64 floorOf(const QString& certificate) const;
    int heldNonces() const { ZYR_ASSERT_MAIN_THREAD(); return m_total; }

private:
    struct Certificate {
        qint64 floor = 0;
        QHash<QString, qint64> nonces;  // nonce -> signing time
    };
    void load();
    void foldOlderThan(qint64 oldest);
    void foldOldest(Certificate& cert);
    QByteArray bytes() const;

    QString m_path;
    qint64 m_window = 0;
    qint64 m_latestNow = 0;
    // Every signing time at or below it goes to the user (a record that could not be read).
    qint64 m_floorForAll = 0;
    QHash<QString, Certificate> m_certificates;
    int m_total = 0;
};
