#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

// Workbooks are checked with openpyxl, an independent reader. Debian's own
// python3 is named in full: another python3 may come first on the PATH.
namespace WorkbookReader {

inline QString python() {
    return QStringLiteral("/usr/bin/python3");
}

inline QString script(const char* name) {
    return QStringLiteral(VELMORA_EXPORT_TESTS_DIR "/") + QLatin1String(name);
}

// Runs a helper script; fails the test with its error output.
inline QByteArray run(const char* name, const QStringList& arguments) {
    QProcess p;
    p.start(python(), QStringList{script(name)} + arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s", name, p.readAllStandardError().constData());
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

// The dump of read_workbook.py; empty when the file cannot be read.
inline QJsonObject read(const QString& path) {
    return QJsonDocument::fromJson(run("read_workbook.py", {path})).object();
}

inline QJsonObject cells(const QJsonObject& dump, const QString& sheet = QStringLiteral("Hoja1")) {
    return dump.value(QStringLiteral("cells")).toObject().value(sheet).toObject();
}

inline QJsonValue value(const QJsonObject& dump, const QString& ref) {
    return cells(dump).value(ref).toObject().value(QStringLiteral("value"));
}

inline QJsonValue dateValue(const QDate& d) {
    return QJsonObject{{QStringLiteral("date"), d.toString(Qt::ISODate)}};
}

}  // namespace WorkbookReader
