#include "tfrmexecutor.h"
#include "session.h"

#include "platform/db.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

bool TfrmExecutor::Permitido()
{
    return Session::CodUsuario == QLatin1String("1");
}

TfrmExecutor::TfrmExecutor(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmExecutor"));
    setWindowTitle(QStringLiteral("EXECUTOR DE COMANDO"));
    resize(900, 600);

    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    Button1 = CriaBotao(Panel1, "Button1", QStringLiteral("Executar"));
    Button3 = CriaBotao(Panel1, "Button3", QStringLiteral("Limpar"));
    Button2 = CriaBotao(Panel1, "Button2", QStringLiteral("Sair"));
    barra->addWidget(Button1);
    barra->addWidget(Button3);
    barra->addStretch();
    barra->addWidget(Button2);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(0, 0, 0, 0);
    auto *divisor = new QSplitter(Qt::Vertical, Panel2);
    Memo1 = new QPlainTextEdit(divisor);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    Memo1->setPalette(p);
    Memo1->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    qryComando = new QSqlQueryModel(this);
    DBGrid1 = CriaGrade(divisor, "DBGrid1", qryComando);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setVisible(false);
    divisor->addWidget(Memo1);
    divisor->addWidget(DBGrid1);
    corpo->addWidget(divisor);

    connect(Button1, &QPushButton::clicked, this, &TfrmExecutor::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmExecutor::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    Memo1->setFocus();
}

void TfrmExecutor::Button1Click()
{
    // Checked again here: the screen can also be reached by other ways than
    // the main window's menu.
    if (!Permitido()) {
        Dialogs::warning(QStringLiteral("Somente o administrador do sistema pode executar comandos."));
        return;
    }
    const QString texto = Memo1->toPlainText().trimmed();
    if (texto.isEmpty())
        return;
    // The typed text is the statement itself: run as written, not prepared.
    QSqlQuery q(Db::main());
    if (!q.exec(texto)) {
        Dialogs::error(q.lastError().text());
        return;
    }
    if (q.isSelect()) {
        qryComando->setQuery(std::move(q));
        DBGrid1->setVisible(true);
        DBGrid1->resizeColumnsToContents();
        return;
    }
    qryComando->clear();
    DBGrid1->setVisible(false);
    Dialogs::information(QStringLiteral("Comando executado com sucesso"), QStringLiteral("Atenção"));
}

void TfrmExecutor::Button3Click()
{
    Memo1->clear();
    qryComando->clear();
    DBGrid1->setVisible(false);
    Memo1->setFocus();
}
