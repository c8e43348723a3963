#pragma once

// A test's own temporary location (TMPDIR) and working directory, both fresh
// folders in a private sandbox, put back as they were afterwards.

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace testfiles {

class Sandbox {
public:
    Sandbox()
    {
        QDir(root_.path()).mkpath(QStringLiteral("tmp"));
        QDir(root_.path()).mkpath(QStringLiteral("work"));
        const char *tmp = std::getenv("TMPDIR");
        hadTmp_ = tmp != nullptr;
        if (hadTmp_)
            savedTmp_ = tmp;
        setTemporaryLocation(path("tmp"));
        savedCwd_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(path("work")));
    }
    ~Sandbox()
    {
        QDir::setCurrent(savedCwd_);
        if (hadTmp_)
            ::setenv("TMPDIR", savedTmp_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    std::string path(const std::string &name) const
    {
        return QDir(root_.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    std::string tmp() const { return path("tmp"); }
    std::string work() const { return path("work"); }

    static void setTemporaryLocation(const std::string &folder) { ::setenv("TMPDIR", folder.c_str(), 1); }

    // Names in a folder, hidden ones included.
    static QStringList entries(const std::string &folder)
    {
        return QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir root_;
    bool hadTmp_ = false;
    std::string savedTmp_;
    QString savedCwd_;
};

} // namespace testfiles
