// Answers the console's completion queries: given the line typed so far it walks its own copy
// of the help dictionary word by word and returns what may come next at the end of the line:
// command and option words from the tree or, where the tree expects a value, the live values
// collected by the completion data (wallets, networks, certificates, tickers, chains, addresses).
//
// Each query walks the tree afresh; nothing is cached between queries. Main thread only.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <utility>

class ZyrHelpTreeDictionary;

class ZyrHelpDictionaryQueries {
public:
    ZyrHelpDictionaryQueries();
    ~ZyrHelpDictionaryQueries();
    ZyrHelpDictionaryQueries(const ZyrHelpDictionaryQueries&) = delete;
    ZyrHelpDictionaryQueries& operator=(const ZyrHelpDictionaryQueries&) = delete;

    // An empty object keeps the tree held now.
    void setDictionary(const QJsonObject& dictionary);
    bool isDictionary() const;
    // Replaces each table whose member is present; absent members keep their table.
    void setData(const QJsonObject& data);

    QList<QString> getHelpList(const QString& text, int cursorPosition) const;
    QList<QString> getListVariants(const QString& text) const;
    QList<QString> getListParamrtrs(const QString& wallet, const QString& network, const QList<QString>& data) const;

private:
    using PairKey = std::pair<QString, QString>;  // (wallet, network)

    std::unique_ptr<ZyrHelpTreeDictionary> m_dictionary;
    QList<QString> m_wallets;
    QList<QString> m_networks;
    QList<QString> m_pubCertNames;
    QList<QString> m_privCertNames;
    QMap<QString, QList<QString>> m_chainsByNetwork;
    QMap<PairKey, QList<QString>> m_tokenTickers;
    QMap<QString, QList<QString>> m_mempoolTokenTickers;
    QMap<PairKey, QList<QString>> m_walletAddresses;
};
