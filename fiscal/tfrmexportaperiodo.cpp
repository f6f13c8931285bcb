/*
 * Builds the period dialog shared by the accounting exports and runs its command. A click asks the
 * subclass's question, reads and checks both dates, and only then passes them to the subclass's
 * gera() inside a generation that reports progress. A refused period ends the click with a warning
 * and the dialog stays open.
 */
#include "tfrmexportaperiodo.h"

#include "exportafortes.h"
#include "progressoarquivo.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/gradelista.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmExportaPeriodo::TfrmExportaPeriodo(QWidget *owner, const char *objectName, const QString &titulo) : TfrmModelo(owner)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(titulo);
    resize(460, 220);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    Button1 = CriaBotao(Panel2, "Button1", QStringLiteral("Gerar Arquivo"));
    d1 = CriaEditData(Panel2, "d1");
    d2 = CriaEditData(Panel2, "d2");
    const QDate hoje = Clock::today();
    // The first day is composed as text: on 15/03/2024 the boxes start as 01/03/2024 and
    // 15/03/2024.
    d1->setText(QStringLiteral("01/") + hoje.toString(QStringLiteral("MM/yyyy")));
    d2->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    auto *top = new QGridLayout(Panel1);
    top->addWidget(btnSair, 0, 0, Qt::AlignRight);
    grade = new QGridLayout(Panel2);
    grade->addWidget(new QLabel(QStringLiteral("Informe o Período:"), Panel2), 0, 0);
    grade->addWidget(d1, 0, 1);
    grade->addWidget(d2, 0, 2);
    grade->addWidget(Button1, 2, 0, 1, 3);
    // pergunta() and gera() are pure virtual, so they may run from a click but not from this
    // constructor.
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmExportaPeriodo::Button1Click()
{
    if (!Dialogs::question(pergunta(), QStringLiteral("Atenção")))
        return;
    const DataDigitada i = LeData(d1), f = LeData(d2);
    const QString recusa = ConferePeriodo(i.data, f.data);
    if (!recusa.isEmpty()) {
        Dialogs::warning(recusa);
        return;
    }
    GeraArquivoComProgresso(this, QStringLiteral("Gerando o arquivo..."),
                            [&](const ProgressoArquivo &progresso) { return gera(i.data, f.data, progresso); });
}
