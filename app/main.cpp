#include "setup.h"

#include "platform/system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    if (args.contains(QStringLiteral("--setup-database"))) {
        QCoreApplication app(argc, argv);
        return setupDatabase(args.contains(QStringLiteral("--admin-password-stdin")));
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelvar - Zentrivo"));
    ConfiguraLocalidade();
    QMessageBox::information(nullptr, QStringLiteral("Zentrivo"),
                             QStringLiteral("O banco de dados está pronto. A janela principal do sistema ainda não foi construída."));
    return 0;
}
