#include "setup.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "telas.h"
#include "shell/tfrmpincipal.h"

#include <QApplication>
#include <QCoreApplication>
#include <exception>

namespace {

// A database error that no handler caught ends the handler, not the
// program: it is shown in the standard error box.
class Aplicacao : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const Db::Error &e) {
            Dialogs::error(e.message());
        } catch (const std::exception &e) {
            Dialogs::error(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }
};

} // namespace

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
    // The route map's web view shares GL contexts with the widgets; this must
    // be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Aplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelvar - Zentrivo"));
    ConfiguraLocalidade();

    // Every subsystem's screens, by class name, for the actions and hot keys.
    RegistraTodasAsTelas();

    TfrmPincipal frmPincipal;
    if (frmPincipal.encerrado())
        return 1;
    frmPincipal.show();
    const int rc = app.exec();
    return frmPincipal.encerrado() ? 0 : rc;
}
