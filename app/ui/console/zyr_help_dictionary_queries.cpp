/*
 * Turns a typed console line into completion candidates in one left-to-right pass. Two inputs are
 * loaded beforehand, in either order: the word tree through setDictionary and the live values
 * through setData; without a tree the answer is empty. getListVariants splits the text at spaces,
 * lets the finished words move a cursor through the tree, and uses the last word as a filter on
 * what the reached node offers. Where that node expects a value, getListParamrtrs swaps its
 * placeholder for a live table, narrowed by the wallet and network already typed. Usage lines and
 * alternative groups then prune the list.
 */
#include "app/ui/console/zyr_help_dictionary_queries.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/console/zyr_help_tree.h"

#include <QDebug>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

// A value that is not an array reads as an empty list, so a member that is present with the wrong
// type clears its table in setData.
QList<QString> readStrings(const QJsonValue& value)
{
    return ZyrHelpTreeDictionary::stringListFromJson(value.toArray());
}

QMap<QString, QList<QString>> readKeyed(const QJsonValue& value)
{
    QMap<QString, QList<QString>> out;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        // insert() replaces, so of two elements with the same key the later one wins.
        out.insert(o.value("key").toString(), readStrings(o.value("data")));
    }
    return out;
}

QMap<std::pair<QString, QString>, QList<QString>> readPairKeyed(const QJsonValue& value)
{
    QMap<std::pair<QString, QString>, QList<QString>> out;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        // The key order is (wallet, network), and the lookups in getListParamrtrs depend on it.
        out.insert({o.value("wallet").toString(), o.value("network").toString()}, readStrings(o.value("data")));
    }
    return out;
}

// Each value once, in the order first met.
QList<QString> unite(const QList<QList<QString>>& lists)
{
    QList<QString> out;
    QSet<QString> seen;
    for (const QList<QString>& list : lists)
        for (const QString& s : list)
            if (!seen.contains(s)) {
                seen.insert(s);
                out.append(s);
            }
    return out;
}

// The root has no parent and counts as top level too, which keeps climb() from stepping to a null
// node.
bool isTopLevel(const ZyrHelpTreeNode* node, const ZyrHelpTreeNode* root)
{
    return !node->parent || node->parent == root;
}

}  // namespace

ZyrHelpDictionaryQueries::ZyrHelpDictionaryQueries() : m_dictionary(std::make_unique<ZyrHelpTreeDictionary>())
{
    ZYR_ASSERT_MAIN_THREAD();
}

// Defined here because the header only forward-declares ZyrHelpTreeDictionary, and unique_ptr
// needs the complete type to delete it.
ZyrHelpDictionaryQueries::~ZyrHelpDictionaryQueries() = default;

void ZyrHelpDictionaryQueries::setDictionary(const QJsonObject& dictionary)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Loading a non-empty object frees the old nodes, so no node pointer may outlive a query.
    m_dictionary->dictionaryFromJSON(dictionary);
}

bool ZyrHelpDictionaryQueries::isDictionary() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_dictionary->root != nullptr;
}

void ZyrHelpDictionaryQueries::setData(const QJsonObject& data)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (data.isEmpty())
        return;
    if (data.contains("wallets"))
        m_wallets = readStrings(data.value("wallets"));
    if (data.contains("networks"))
        m_networks = readStrings(data.value("networks"));
    if (data.contains("pubCertName"))
        m_pubCertNames = readStrings(data.value("pubCertName"));
    if (data.contains("privCertName"))
        m_privCertNames = readStrings(data.value("privCertName"));
    if (data.contains("chains"))
        m_chainsByNetwork = readKeyed(data.value("chains"));
    if (data.contains("mempoolTokensTicker"))
        m_mempoolTokenTickers = readKeyed(data.value("mempoolTokensTicker"));
    if (data.contains("tokensTicker"))
        m_tokenTickers = readPairKeyed(data.value("tokensTicker"));
    if (data.contains("walletAddresses"))
        m_walletAddresses = readPairKeyed(data.value("walletAddresses"));
}

QList<QString> ZyrHelpDictionaryQueries::getHelpList(const QString& text, int cursorPosition) const
{
    ZYR_ASSERT_MAIN_THREAD();
    Q_UNUSED(cursorPosition)
    return getListVariants(text);
}

QList<QString> ZyrHelpDictionaryQueries::getListParamrtrs(const QString& wallet, const QString& network,
                                                          const QList<QString>& data) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Several entries are a fixed list of choices, such as on and off, and go back unchanged; a
    // single entry may be a placeholder for a live table.
    if (data.size() != 1)
        return data;
    const QString& p = data.first();
    if (p == "<priv_cert_name>")
        return m_privCertNames;
    if (p == "<pub_cert_name>")
        return m_pubCertNames;
    if (p == "<net_name>" || p == "<chain_net_name>")
        return m_networks;
    if (p == "<wallet_name>")
        return m_wallets;

    QList<QList<QString>> gathered;
    if (p == "<addr>" || p == "<token_ticker>") {
        const auto& table = p == "<addr>" ? m_walletAddresses : m_tokenTickers;
        auto take = [&](const QString& w, const QString& n) {
            const auto it = table.constFind({w, n});
            if (it != table.cend())
                gathered.append(it.value());
        };
        // With both halves known this is one lookup. With wallet w1 alone and networks n1 and n2,
        // the pairs (w1, n1) and (w1, n2) are read; a pair whose network is not in m_networks is
        // not reached. With neither, the whole table is gathered, and unite() drops the repeats.
        if (!wallet.isEmpty() && !network.isEmpty())
            take(wallet, network);
        else if (!wallet.isEmpty())
            for (const QString& n : m_networks)
                take(wallet, n);
        else if (!network.isEmpty())
            for (const QString& w : m_wallets)
                take(w, network);
        else
            for (const QList<QString>& list : table)
                gathered.append(list);
        return unite(gathered);
    }
    if (p == "<mempool_token_ticker>" || p == "<chain_name>") {
        const auto& table = p == "<chain_name>" ? m_chainsByNetwork : m_mempoolTokenTickers;
        // A network that was typed but is not in the table gives an empty list, not the entries of
        // all networks.
        if (!network.isEmpty()) {
            const auto it = table.constFind(network);
            if (it != table.cend() && !it.value().isEmpty())
                gathered.append(it.value());
        } else {
            for (const QList<QString>& list : table)
                if (!list.isEmpty())
                    gathered.append(list);
        }
        return unite(gathered);
    }
    return data;
}

// Example: let cmd be a command with the value-taking children -net and -w. "cmd -net n1 -w "
// splits into cmd, -net, n1, -w and an empty last word. cmd and -net move the cursor down, n1 is
// stored as the network and sends it back up to cmd, -w moves it down again, and the empty last
// word accepts every wallet name.
QList<QString> ZyrHelpDictionaryQueries::getListVariants(const QString& text) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const ZyrHelpTreeNode* root = m_dictionary->root;
    if (text.isEmpty() || !root)
        return {};

    // Empty parts are kept on purpose: a trailing space gives an empty last word, which says that
    // the word before it is finished.
    const QList<QString> words = text.split(' ');
    const qsizetype n = words.size();
    const qsizetype L = n - 1;

    const ZyrHelpTreeNode* node = root;
    QList<QString> matched;
    // Usage lines still compatible with the words matched since they were collected. They point
    // into the nodes' variantList, which stays unchanged during a query.
    QList<const QList<QString>*> active;
    QString walletValue, networkValue;
    const QMap<QString, int>* alternatives = nullptr;
    // Set once a node with both data and children has received its value; from then on its
    // children are offered instead of values.
    bool valueTaken = false;
    QList<QString> result;

    auto match = [&](const QString& w) {
        matched.append(w);
        active.removeIf([&](const QList<QString>* line) { return !line->contains(w); });
    };
    // Up to the nearest ancestor with usage lines named after the last leading command word,
    // or else to the top-level command node; never to the root.
    auto climb = [&] {
        // The scan ends at the first matched word containing a hyphen: wallet, new, -w gives the
        // anchor "new", so that the climb from -w can stop at the sub-command and not run on to
        // wallet.
        QString anchor;
        for (const QString& m : matched) {
            if (m.contains('-'))
                break;
            anchor = m;
        }
        while (!isTopLevel(node, root)) {
            node = node->parent;
            if (!node->variantList.isEmpty() && node->name == anchor)
                break;
        }
    };

    for (qsizetype p = 0; p <= L; ++p) {
        const QString& w = words[p];
        if (!node)
            return {};
        // Also refills after a word that ruled out every line, provided the current node has lines
        // of its own.
        if (active.isEmpty() && !node->variantList.isEmpty())
            for (const QList<QString>& line : node->variantList)
                active.append(&line);
        if (!alternatives && !node->orList.isEmpty())
            alternatives = &node->orList;

        if (p < L) {
            // Values are recorded from finished words; p starts at 2 because word 0 is the
            // command, so an option stands at word 1 at the earliest.
            if (p >= 2 && words[p - 1] == "-w")
                walletValue = w;
            if (p >= 2 && words[p - 1] == "-net")
                networkValue = w;
            // Children are tried before values, so a word spelled like a child moves the cursor
            // and is not read as a value.
            if (const ZyrHelpTreeNode* child = node->children.value(w, nullptr)) {
                node = child;
                match(w);
            } else if (!node->data.isEmpty()) {
                // With children the cursor stays, since they may follow the value. Without them
                // the value completes the option, and the next word belongs to a level above.
                if (!node->children.isEmpty()) {
                    if (!w.isEmpty())
                        valueTaken = true;
                } else {
                    climb();
                    valueTaken = false;
                }
            } else if (!node->children.isEmpty()) {
                // a word that is none of the children: a typing error, stay
            } else if (!isTopLevel(node, root)) {
                // A finished flag without value or children: the word is looked up among the
                // options higher up. If it is not there either, node becomes null and the next
                // round returns an empty list.
                climb();
                node = node->children.value(w, nullptr);
                if (node)
                    match(w);
            }
            continue;
        }

        // The last word: what may follow here.
        if (w.isEmpty() && n >= 2) {
            // After a trailing space, a finished flag must not be asked for more, so "cmd -v "
            // goes back up and offers the other options of cmd. An option whose value was left
            // empty by a second space is handled likewise.
            const QString& prev = words[L - 1];
            if (node->name == prev && node->data.isEmpty() && node->children.isEmpty())
                climb();
            else if (n >= 3 && !node->data.isEmpty() && node->name == words[L - 2]
                     && (prev.isEmpty() || node->children.isEmpty()))
                climb();
        }
        bool lineFilter = true;
        if (node->data.isEmpty()) {
            if (!node->children.isEmpty()) {
                // A substring match, not a prefix match: "ist" finds "list". Children sit in a
                // QHash, so the order of the candidates is unspecified.
                for (auto it = node->children.cbegin(); it != node->children.cend(); ++it)
                    if (it.key().contains(w))
                        result.append(it.key());
            } else if (node->name == "help") {
                lineFilter = false;
                // The siblings of help are offered, which are the commands when help is top level.
                // The line filter is off because help's own usage lines need not mention them.
                if (n == 2 && node->parent)
                    result = node->parent->children.keys();
            }
        } else if (valueTaken && !node->children.isEmpty()) {
            for (auto it = node->children.cbegin(); it != node->children.cend(); ++it)
                if (it.key().contains(w))
                    result.append(it.key());
        } else {
            const QList<QString> values = getListParamrtrs(walletValue, networkValue, node->data);
            // The node does have data here, so an empty list means that the live table has nothing
            // to offer.
            if (values.isEmpty()) {
                qDebug() << "problems with parameter data";
                return {};
            }
            for (const QString& v : values)
                if (v.contains(w))
                    result.append(v);
            lineFilter = false;
        }

        if (lineFilter && !active.isEmpty()) {
            // Runs backwards so that removeAt() does not shift the entries still to be checked.
            // Candidates containing '<' are exempt from the usage-line test.
            for (qsizetype r = result.size() - 1; r >= 0; --r) {
                const QString& s = result[r];
                if (s.contains('<'))
                    continue;
                const bool inLine =
                    std::any_of(active.cbegin(), active.cend(), [&](const QList<QString>* line) { return line->contains(s); });
                if (!inLine)
                    result.removeAt(r);
            }
        }

        // Never offer what the line already holds, nor the other choices of a chosen alternative.
        for (const QString& word : words) {
            result.removeOne(word);
            if (alternatives && alternatives->contains(word)) {
                // With -a and -b in group 1 and -c in group 2, a typed -a removes both -a and -b
                // and leaves -c.
                const int group = alternatives->value(word);
                for (auto it = alternatives->cbegin(); it != alternatives->cend(); ++it)
                    if (it.key() != word && !it.key().isEmpty() && it.value() == group)
                        result.removeOne(it.key());
            }
        }
        break;
    }
    return result;
}
