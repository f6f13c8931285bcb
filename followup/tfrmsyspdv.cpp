/*
 * Shows the operator a grid of tick boxes and writes the ticked master-data files to the folder in
 * pasta, one after another. The constructor builds the boxes from kCaixas and pairs the first six
 * with progress bars; caixa() and barra() then find a file's widgets by its position in
 * SysPDV::Arquivos(). btnGerarClick() collects the ticked files, has the folder checked, and only
 * then calls SysPDV::GravaArquivo for each, whose callback moves the bar. A file that was written
 * loses its tick, so the ticks left after a failure are the work still to do.
 */
#include "tfrmsyspdv.h"

#include "platform/db.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

// One row of the table below: the widget's object name and its caption. The first six rows must
// stay in the order of SysPDV::Arquivos(), because the lookup is by position; a row put among them
// would tie a box to the wrong file.
struct Caixa
{
    const char *nome;
    const char *texto;
};

// The import's thirty files as the point-of-sale program lists them; only
// the six of SysPDV::Arquivos() are written, the others are shown for the
// operator to see what the program could take.
const Caixa kCaixas[] = {
    {"chkSYSPCLI", "Clientes - SYSPCLI.TXT"},
    {"chkSYSPAUX", "Código Auxiliar do Produto, EAN e referências - SYSPAUX.TXT"},
    {"chkSYSPGRP", "Grupo de Produto - SYSPGRP.TXT"},
    {"chkSYSPPRO", "Produto - SYSPPRO.TXT"},
    {"chkSYSPSEC", "Seção - SYSPSEC.TXT"},
    {"chkSYSPSBG", "Subgrupo de Produto - SYSPSBG.TXT"},
    {"chkSYSPADM", "Administradoras - SYSPADM.TXT"},
    {"chkSYSPAPLIC", "Aplicação - SYSPAPLIC.TXT"},
    {"chkSYSPCAR", "Cartões - SYSPCAR.TXT"},
    {"chkSYSPCARAC", "Características - SYSPCARAC.TXT"},
    {"chkSYSPCFO", "CFOP - SYSPCFO.TXT"},
    {"chkSYSPCMP", "Composição - SYSPCMP.TXT"},
    {"chkSYSPCRC", "Centro de Custo - SYSPCRC.TXT"},
    {"chkSYSPEST", "Estoque - SYSPEST.TXT"},
    {"chkSYSPESTCON", "Estoque Consolidado - SYSPESTCON.TXT"},
    {"chkSYSPFZD", "Fazenda - SYSPFZD.TXT"},
    {"chkSYSPFOR", "Fornecedor - SYSPFOR.TXT"},
    {"chkSYSPFUN", "Funcionário - SYSPFUN.TXT"},
    {"chkSYSPIMPFED", "Impostos Federais - SYSPIMPFED.TXT"},
    {"chkSYSPIMPPRO", "Impostos do Produto - SYSPIMPPRO.TXT"},
    {"chkSYSPPLC", "Plano de Contas - SYSPPLC.TXT"},
    {"chkSYSPPLP", "Plano de Pagamento - SYSPPLP.TXT"},
    {"chkSYSPPRP", "Preço por Prazo - SYSPPRP.TXT"},
    {"chkSYSPPROFOR", "Produto x Fornecedor - SYSPPROFOR.TXT"},
    {"chkSYSPRAM", "Ramo de Atividade - SYSPRAM.TXT"},
    {"chkSYSPFAB", "Fabricante - SYSPFAB.TXT"},
    {"chkPreVenda", "Reservado Pré-Venda"},
    {"chkSYSPSER", "Série - SYSPSER.TXT"},
    {"chkSYSPTXA", "Taxas - SYSPTXA.TXT"},
    {"chkSYSPVDC", "Vendedor - SYSPVDC.TXT"},
};

} // namespace

TfrmSysPDV::TfrmSysPDV(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmSysPDV"));
    setWindowTitle(QStringLiteral("Integração com o SysPDV"));
    resize(900, 560);

    btnGerar = CriaBotao(Panel1, "btnGerar", QStringLiteral("Gerar Arquivos"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barraBotoes = new QHBoxLayout(Panel1);
    barraBotoes->addStretch(1);
    barraBotoes->addWidget(btnGerar);
    barraBotoes->addWidget(btnSair);

    auto *grade = new QGridLayout(Panel2);
    int i = 0;
    for (const Caixa &c : kCaixas) {
        auto *chk = new QCheckBox(QString::fromUtf8(c.texto), Panel2);
        chk->setObjectName(QLatin1String(c.nome));
        chkTodos << chk;
        // Only these six boxes enter chkArquivos, so a tick on a later box has no effect on what
        // is written.
        if (i < 6) {
            auto *pb = new QProgressBar(Panel2);
            // Skipping three characters drops the "chk" prefix: "chkSYSPCLI" names its bar
            // "pbSYSPCLI".
            pb->setObjectName(QStringLiteral("pb") + QLatin1String(c.nome + 3));
            pb->setRange(0, 1);
            pb->setValue(0);
            chkArquivos << chk;
            pbArquivos << pb;
            grade->addWidget(chk, i, 0);
            grade->addWidget(pb, i, 1);
        } else {
            // The remaining boxes fill two columns from row 6 down: i = 6 goes to row 6, column 0,
            // i = 7 to row 6, column 1, and the last, i = 29, to row 17, column 1.
            grade->addWidget(chk, 6 + (i - 6) / 2, (i - 6) % 2);
        }
        ++i;
    }
    // The client file is asked for; the product files go every time.
    for (SysPDV::Arquivo a : {SysPDV::Arquivo::Auxiliar, SysPDV::Arquivo::Grupo, SysPDV::Arquivo::Produto,
                              SysPDV::Arquivo::Secao, SysPDV::Arquivo::Subgrupo})
        caixa(a)->setChecked(true);

    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

// A file that is not in SysPDV::Arquivos() gives index -1, for which value() returns a null
// pointer; the callers here use the result unchecked, so they must pass listed files only.
QCheckBox *TfrmSysPDV::caixa(SysPDV::Arquivo arquivo) const
{
    return chkArquivos.value(int(SysPDV::Arquivos().indexOf(arquivo)));
}

QProgressBar *TfrmSysPDV::barra(SysPDV::Arquivo arquivo) const
{
    return pbArquivos.value(int(SysPDV::Arquivos().indexOf(arquivo)));
}

void TfrmSysPDV::btnGerarClick()
{
    QList<SysPDV::Arquivo> pedidos;
    for (SysPDV::Arquivo a : SysPDV::Arquivos())
        if (caixa(a)->isChecked())
            pedidos << a;
    if (pedidos.isEmpty()) {
        Dialogs::information(QStringLiteral("Nenhum arquivo foi marcado: nada foi gravado em %1.").arg(pasta),
                             QStringLiteral("Inforamção"));
        return;
    }
    // An empty answer means the folder can be used; a text is the reason for refusing, shown
    // before anything is written.
    const QString recusa = SysPDV::ConferePasta(pasta);
    if (!recusa.isEmpty()) {
        Dialogs::warning(recusa + QStringLiteral(" Nenhum arquivo foi gravado."));
        return;
    }
    btnGerar->setEnabled(false);
    QStringList gravados;
    for (SysPDV::Arquivo a : pedidos) {
        QProgressBar *pb = barra(a);
        pb->setValue(0);
        try {
            SysPDV::GravaArquivo(a, pasta, [pb](int feitos, int total) {
                // Qt draws a bar with range 0 to 0 as a busy indicator, so a file with no records
                // gets the range 0 to 1 instead.
                pb->setRange(0, std::max(total, 1));
                pb->setValue(feitos);
                // The writing runs in the interface thread, so the bar repaints only if events are
                // handled here; user input is held back so that no click acts on the form halfway
                // through.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                return true;
            });
        } catch (const std::exception &e) {
            btnGerar->setEnabled(true);
            // The files already written stay (their boxes unticked); this one
            // and those after it were not written.
            Dialogs::warning(QString::fromUtf8(e.what())
                             + (gravados.isEmpty() ? QStringLiteral("\nNenhum arquivo foi gravado.")
                                                   : QStringLiteral("\nGravados: ") + gravados.join(QStringLiteral(", "))
                                                         + QLatin1Char('.')));
            return;
        }
        // Done per file and only after a successful write: if the third of five files fails, the
        // first two are already unticked and a new click starts again at the third.
        caixa(a)->setChecked(false);
        gravados << SysPDV::NomeArquivo(a);
    }
    btnGerar->setEnabled(true);
    Dialogs::information(QStringLiteral("Arquivos C:\\SYSPDV\\ gravado com sucesso."), QStringLiteral("Inforamção"));
}
