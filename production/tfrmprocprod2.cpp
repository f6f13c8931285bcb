#include "tfrmprocprod2.h"

#include <QLineEdit>

namespace {
const QString kParaVenda = QStringLiteral("COALESCE(revenda, '') <> ?");
}

TfrmProcProd2::TfrmProcProd2(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcProd2"));
    setWindowTitle(QStringLiteral("Procura de Produtos"));
    resize(640, 480);
    setPrompt(QStringLiteral("Digite o nome do produto desejado:"));
    setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    addColumn(QStringLiteral("codprod"), QStringLiteral("Código"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"));
    setFilter(kParaVenda, {QStringLiteral("N")});
    // The first change narrows the list to finished products for good; the
    // list's own search has already run with the open filter, so it runs again.
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] {
        if (m_soAcabados)
            return;
        m_soAcabados = true;
        setFilter(kParaVenda + QStringLiteral(" AND materiaprima = ?"), {QStringLiteral("N"), QStringLiteral("N")});
        list()->refresh();
    });
}
