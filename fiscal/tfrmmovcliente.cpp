/*
 * Fills a window about one customer entirely while it is being built. The constructor lays out the
 * identification labels and the credit panel, reads a single row of cadcliente into the labels,
 * then passes the same customer code to the panel, which loads its own data. Nothing is reloaded
 * later by this class, so the labels show the customer as he stood when the window was opened.
 */
#include "tfrmmovcliente.h"

#include "masterdata/painelanalisecredito.h"
#include "platform/db.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The text can be selected with the mouse so that a CNPJ or an address can be copied from the
// window.
QLabel *dado(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

TfrmMovCliente::TfrmMovCliente(QWidget *owner, int codcli) : TfrmModelo(owner), m_codcli(codcli)
{
    setObjectName(QStringLiteral("frmMovCliente"));
    setWindowTitle(QStringLiteral("Movimentações do Cliente"));
    resize(1100, 680);

    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    barra->addStretch(1);
    barra->addWidget(btnSair);

    auto *grpCliente = new QGroupBox(QStringLiteral("Cliente:"), Panel2);
    auto *g = new QGridLayout(grpCliente);
    lblCliente = dado(grpCliente, "lblCliente");
    lblEndereco = dado(grpCliente, "lblEndereco");
    lblCidade = dado(grpCliente, "lblCidade");
    lblUF = dado(grpCliente, "lblUF");
    lblCNPJ = dado(grpCliente, "lblCNPJ");
    lblCPF = dado(grpCliente, "lblCPF");
    lblIE = dado(grpCliente, "lblIE");
    g->addWidget(new QLabel(QStringLiteral("Nome:"), grpCliente), 0, 0);
    g->addWidget(lblCliente, 0, 1, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Endereço:"), grpCliente), 1, 0);
    g->addWidget(lblEndereco, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Cidade:"), grpCliente), 1, 2);
    g->addWidget(lblCidade, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("UF:"), grpCliente), 1, 4);
    g->addWidget(lblUF, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("CNPJ:"), grpCliente), 2, 0);
    g->addWidget(lblCNPJ, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("CPF:"), grpCliente), 2, 2);
    g->addWidget(lblCPF, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Insc. Estadual:"), grpCliente), 2, 4);
    g->addWidget(lblIE, 2, 5);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    painel = new PainelAnaliseCredito(Panel2);
    painel->mostraComanda();
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(grpCliente);
    corpo->addWidget(painel, 1);

    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);

    // The indexes passed to s() below follow the order of this column list (0 is cliente, 7 is
    // ie), so both must change together.
    const auto c = Db::first(QStringLiteral("SELECT cliente, endereco, numero, cidade, uf, cnpj, cpf, ie"
                                            " FROM cadcliente WHERE codcli = ?"),
                             {codcli});
    // With no such customer the labels stay blank, while the panel below is still loaded with the
    // code.
    if (c) {
        const auto s = [&c](int i) { return c->value(i).toString(); };
        lblCliente->setText(QString::number(codcli) + QStringLiteral(" - ") + s(0));
        // Street "RUA A" and number "10" give "RUA A, 10"; a null or blank number leaves the
        // street alone, without a trailing comma.
        lblEndereco->setText(s(2).trimmed().isEmpty() ? s(1) : s(1) + QStringLiteral(", ") + s(2));
        lblCidade->setText(s(3));
        lblUF->setText(s(4));
        lblCNPJ->setText(s(5));
        lblCPF->setText(s(6));
        lblIE->setText(s(7));
    }
    painel->carrega(codcli);
}
