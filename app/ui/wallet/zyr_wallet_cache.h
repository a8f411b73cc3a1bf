// The wallet cache: the last known wallet records kept in "wallet_cache.json" in the
// application data folder, so that the wallet screens have wallets, addresses and balances
// before the node's first answer and while the node is away.
//
// This file holds the records' cached form: the conversions of a record to its JSON object
// and back, the document around them, the validity test of a live network entry, and the
// test whether cached data exists. An activated wallet is always cached as "non-Active":
// activation never outlives the run. No password or key material is ever written.
//
// Reading is lenient: missing members and members of the wrong JSON type read as empty
// texts, false flags or empty records, and never fail the read as a whole.
//
// The file is never lost to a bad read or an interrupted write: a file that is not JSON (or
// is larger than any real cache, kMaxFileBytes) is read as no data and, before the next write
// replaces it, kept beside it as "wallet_cache.json.damaged-<UTC time>"; a write goes to a
// temporary file that is flushed to disk and then renamed over the old one. The file states
// its format in "version" (kFormat); a file of a newer format is kept once as found
// ("wallet_cache.json.format-<N>") before this version first writes over it (or removes it),
// and told once. Main thread only.
#pragma once

#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/core/zyr_thread_checks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

class ZyrWalletCache : public QObject {
    Q_OBJECT
public:
    using Records = QMap<QString, CommonWallet::WalletInfo>;

    // The format this version writes, in "version" (files of every earlier version wrote 1).
    static constexpr int kFormat = 1;

    // Touches no file.
    explicit ZyrWalletCache(const QString& dataFolder, QObject* parent = nullptr);
    // The cache file of a data folder.
    static QString filePathIn(const QString& dataFolder);

    static QJsonObject walletInfoToJson(const CommonWallet::WalletInfo& info);
    static QJsonObject networkInfoToJson(const CommonWallet::WalletNetworkInfo& info);
    static QJsonObject tokenInfoToJson(const CommonWallet::WalletTokensInfo& info);
    static CommonWallet::WalletInfo walletInfoFromJson(const QJsonObject& object);
    static CommonWallet::WalletNetworkInfo networkInfoFromJson(const QJsonObject& object);
    static CommonWallet::WalletTokensInfo tokenInfoFromJson(const QJsonObject& object);

    // {"version": 1, "wallets": {<map key>: <wallet object>, ...}}.
    static QJsonDocument buildDocument(const Records& records);
    QJsonDocument buildDocument() const { ZYR_ASSERT_MAIN_THREAD(); return buildDocument(m_records); }
    // The document's indented text; equal records give identical bytes.
    static QByteArray documentText(const Records& records);
    // The wallets of a document, each under its "walletName"; unnamed ones are dropped, a
    // later duplicate name replaces an earlier one, "version" is not read.
    static Records recordsFromDocument(const QJsonDocument& document);

    // Whether a live network entry may enter the cache: loaded, with a network and an address.
    static bool isNetworkDataValid(const CommonWallet::WalletNetworkInfo& info);
    // Records held, or (before the first read, with no corrupt text seen) a file to read.
    bool hasCachedData() const;

    // The cached records read from the file (none when it is missing, unreadable, damaged or
    // too large); they become the cache's own records.
    Records load();
    // Brings the cached records in line with the live wallet map and writes the file when
    // something that matters changed (the age of a reply does not). The records of `waiting`
    // (wallets whose files are there but cannot be used now: damaged, of a newer format) are
    // kept as they are until their files can be read again or are gone.
    void merge(const Records& liveWallets, const QSet<QString>& waiting = QSet<QString>());
    // Writes the cached records, or deletes the file when there are none; nothing is touched
    // when the text equals what the file already holds. False when the file could not be
    // written (the old file is then kept as it was).
    bool writeToDisk();

    static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;

    QString filePath() const { ZYR_ASSERT_MAIN_THREAD(); return m_filePath; }
    bool isCorrupt() const { ZYR_ASSERT_MAIN_THREAD(); return m_corrupt; }
    const Records& records() const { ZYR_ASSERT_MAIN_THREAD(); return m_records; }
    void setRecords(const Records& records) { ZYR_ASSERT_MAIN_THREAD(); m_records = records; }

protected:
    // Moves a damaged file aside under a dated name, so that the write that follows keeps it.
    void keepDamagedFile();

    // The text of the cached records, from each wallet's own text where its record did not
    // change since it was made; unchanged is set when that text is the file's.
    QByteArray currentText(bool& unchanged);

    Records m_records;
    QString m_filePath;
    QByteArray m_lastText;  // the file's text, while the wallet texts below do not stand for it
    // Each wallet's part of the text as last made, beside the record it was made from (a copy
    // that shares the record's data, so a record kept as it was compares at once).
    struct WalletText {
        CommonWallet::WalletInfo record;
        QByteArray text;
    };
    QMap<QString, WalletText> m_walletTexts;
    bool m_walletTextsWritten = false; // the file holds exactly the wallet texts, joined
    bool m_corrupt = false;
    bool m_dirty = false;
    bool m_loadAttempted = false;
};
