/*
 * Collects a period, a type, a purpose and a motive, and writes them out as a DIEF declaration
 * file. Nothing is read from the controls until btnGerarClick, which fills a DeclaracaoDIEF, has
 * ConfereDIEF judge it and only then starts the writing under a progress display.
 */
#include "tfrmgerardief.h"

#include "progressoarquivo.h"

#include "arquivodief.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "sales/gruporadios.h"
#include "shell/gradelista.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmGerarDIEF::TfrmGerarDIEF(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmGerarDIEF"));
    setWindowTitle(QStringLiteral("Gerador DIEF"));
    resize(640, 460);
    edtDt1 = CriaEditData(Panel1, "edtDt1");
    edtDt2 = CriaEditData(Panel1, "edtDt2");
    const QString hoje = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    // Both ends start as today, so an untouched period covers a single day.
    edtDt1->setText(hoje);
    edtDt2->setText(hoje);
    btnGerar = CriaBotao(Panel1, "btnGerar", QStringLiteral("Gerar"));
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Período:"), Panel1));
    top->addWidget(edtDt1);
    top->addWidget(edtDt2);
    top->addWidget(btnGerar);
    top->addWidget(btnPesquisar);
    top->addStretch();
    top->addWidget(btnSair);

    auto *paginas = new QTabWidget(Panel2);
    auto *parametros = new QWidget(paginas);
    paginas->addTab(parametros, QStringLiteral("Parâmetros"));
    paginas->addTab(new QWidget(paginas), QStringLiteral("Relação de Itens"));
    rgTipoDIEF = new QGroupBox(QStringLiteral("Tipo de DIEF:"), parametros);
    rgTipoDIEF->setObjectName(QStringLiteral("rgTipoDIEF"));
    tipos = GrupoDeRadios(rgTipoDIEF, {QStringLiteral("DIEF"), QStringLiteral("Inventário")}, QStringLiteral("rbTipo"));
    rgFinalidade = new QGroupBox(QStringLiteral("Finalidade da Declaração"), parametros);
    rgFinalidade->setObjectName(QStringLiteral("rgFinalidade"));
    finalidades = GrupoDeRadios(rgFinalidade, {QStringLiteral("Normal"), QStringLiteral("Retificação")},
                                QStringLiteral("rbFinalidade"));
    rgMotivo = new QGroupBox(QStringLiteral("Motivo da Declaração:"), parametros);
    rgMotivo->setObjectName(QStringLiteral("rgMotivo"));
    // The checked id of this group is what CodigoMotivo turns into a code, so the captions from
    // MotivosDIEF and that function must stay in step.
    motivos = GrupoDeRadios(rgMotivo, MotivosDIEF(), QStringLiteral("rbMotivo"), 0, 4);
    auto *g = new QGridLayout(parametros);
    g->addWidget(rgTipoDIEF, 0, 0);
    g->addWidget(rgFinalidade, 0, 1);
    g->addWidget(rgMotivo, 1, 0, 1, 2);
    (new QVBoxLayout(Panel2))->addWidget(paginas);

    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

QString TfrmGerarDIEF::CodigoMotivo() const
{
    // The leading :: is needed, because the method hides the free function of the same name. With
    // no button checked checkedId gives -1, which becomes 0.
    return ::CodigoMotivo(std::max(0, motivos->checkedId()));
}

// Builds the declaration from the screen and writes it if it is accepted. Dates are not tested
// here, so ConfereDIEF must come before the writing; an empty text from it means there is no
// objection.
void TfrmGerarDIEF::btnGerarClick()
{
    DeclaracaoDIEF d;
    d.inicio = LeData(edtDt1).data;
    d.fim = LeData(edtDt2).data;
    d.tipo = std::max(0, tipos->checkedId());
    d.finalidade = std::max(0, finalidades->checkedId());
    d.motivo = CodigoMotivo();
    const QString recusa = ConfereDIEF(EmpresaDIEF(), d);
    if (!recusa.isEmpty()) {
        Dialogs::warning(recusa);
        return;
    }
    // The lambda holds d by reference, so it must finish running before this method returns. The
    // text it returns is the success message, whose path must be kept equal to the one written.
    GeraArquivoComProgresso(this, QStringLiteral("Gerando o arquivo..."), [&d](const ProgressoArquivo &progresso) {
        GravaArquivoDIEF(d, QStringLiteral("C:\\DIEF.txt"), progresso);
        return QStringLiteral("Arquivo C:\\DIEF.txt gravado com sucesso.");
    });
}
