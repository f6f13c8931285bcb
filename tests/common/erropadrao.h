#pragma once
#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// What the process writes to standard error while one of these lives goes to
// a file of its own instead, and texto() reads it: a test looks at what a
// person would find there.
class CapturaErroPadrao
{
public:
    CapturaErroPadrao()
    {
        m_arquivo.open();
        std::fflush(stderr);
        m_antes = ::dup(STDERR_FILENO);
        ::dup2(m_arquivo.handle(), STDERR_FILENO);
    }
    ~CapturaErroPadrao()
    {
        std::fflush(stderr);
        ::dup2(m_antes, STDERR_FILENO);
        ::close(m_antes);
    }
    CapturaErroPadrao(const CapturaErroPadrao &) = delete;
    CapturaErroPadrao &operator=(const CapturaErroPadrao &) = delete;

    QString texto()
    {
        std::fflush(stderr);
        QFile f(m_arquivo.fileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryFile m_arquivo;
    int m_antes = -1;
};
