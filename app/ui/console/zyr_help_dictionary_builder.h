// Turns the help texts of the node's commands into the help dictionary tree, stores it in the
// dictionary file (UTF-8 JSON: {"data": <dictionary>, "version": <node version>}) and loads it
// back when it holds none. It never rebuilds by itself: when the node version differs from the
// dictionary's, it emits dictionaryNeedsUpdate and its owner fetches fresh help texts.
//
// The help texts and the file are outside input: a file over kMaxFileBytes or unreadable is
// set aside and rebuilt; a help text over kMaxHelpBytes is cut with a warning. Main thread only.
#pragma once

#include "app/ui/console/zyr_help_tokenizer.h"
#include "app/core/zyr_thread_checks.h"

#include <QJsonDocument>
#include <QMap>
#include <QObject>
#include <QString>

class ZyrHelpTreeDictionary;
struct ZyrHelpTreeNode;

class ZyrHelpDictionaryBuilder : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr qsizetype kMaxHelpBytes = 1024 * 1024;

    // The default file is "dictionary.bin" in the wallet's data folder.
    static QString defaultDictionaryPath();

    explicit ZyrHelpDictionaryBuilder(QObject* parent);
    ZyrHelpDictionaryBuilder(const QString& dictionaryPath, QObject* parent);
    ~ZyrHelpDictionaryBuilder() override;

    QJsonDocument getJsonDictionary();
    void setNodeVersion(const QString& version, bool check);
    void tryTestVersions();
    void onInit();
    QJsonDocument buildDictionaryFromRawData(const QMap<QString, QString>& helpTexts);
    bool buildAndSave(const QMap<QString, QString>& helpTexts);
    bool saveDictionary();
    bool loadDictionary();
    // The reading part of loadDictionary over the file's bytes; `setAside` moves a file that is
    // not a JSON object out of the way so that the next build writes afresh.
    bool loadFromBytes(const QByteArray& bytes, bool setAside);
    // A new tree (owned by the caller) assembled from the help texts.
    ZyrHelpTreeNode* creatDictionary(const QMap<QString, QString>& helpTexts);

    const ZyrHelpTreeDictionary& dictionary() const { ZYR_ASSERT_MAIN_THREAD(); return *m_dictionary; }
    QString nodeVersion() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeVersion; }
    QString dictionaryVersion() const { ZYR_ASSERT_MAIN_THREAD(); return m_dictionaryVersion; }
    QString dictionaryPath() const { ZYR_ASSERT_MAIN_THREAD(); return m_dictionaryPath; }

signals:
    void dictionaryNeedsUpdate();

private:
    void init();
    void setAsideFile(const QString& why);

    ZyrHelpTreeDictionary* m_dictionary;
    QString m_nodeVersion;
    QString m_dictionaryVersion;
    QString m_dictionaryPath;
};
