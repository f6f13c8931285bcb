#include "tfrmprocprod2.h"

#include <QLineEdit>

TfrmProcProd2::TfrmProcProd2(QWidget *owner) : TfrmProcProd(owner)
{
    setObjectName(QStringLiteral("frmProcProd2"));
    setFilter(QStringLiteral("COALESCE(revenda, '') <> ?"), {QStringLiteral("N")});
    // The first change narrows the list to finished products for good; the
    // list's own search has already run with the open filter, so it runs again.
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] {
        if (m_soAcabados)
            return;
        m_soAcabados = true;
        setFilter(QStringLiteral("COALESCE(revenda, '') <> ? AND materiaprima = ?"),
                  {QStringLiteral("N"), QStringLiteral("N")});
        list()->refresh();
    });
}
