#pragma once
#include "banking/livrocaixa.h"
#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"

#include <QDate>
#include <QList>
#include <QString>

// A writer of rows the cash book counts, checked against the book's daily
// sums: the sums are first brought up to date from every row (a fixture
// written with plain SQL marks no day), then the writer runs, and every day
// it moved must have been marked by it for the sums to agree again.
namespace ConfereLivroCaixa {

// Every day summed again from empty sums: the book agrees with the rows as
// they are now (also on a day whose rows a failed case left unmarked).
inline void Base()
{
    Db::emTransacao([] {
        Db::exec(QStringLiteral("DELETE FROM livrocaixadia"));
        MarcaLivroCaixa::Tudo();
    });
    LivroCaixa::AtualizaResumo(Db::main());
}

// The day's lines as the book reads them straight from the rows (how many,
// their entries and outflows): a write the book counts changes it.
inline QString LinhasDoDia(const QDate &dia)
{
    const QList<LivroCaixa::Linha> linhas = LivroCaixa::LinhasDoDia({dia, dia, std::nullopt}, dia);
    const Saldos::Periodo p = LivroCaixa::Totais(0, linhas);
    return QStringLiteral("%1 linhas, %2 entradas, %3 saídas").arg(linhas.size()).arg(p.creditos).arg(p.debitos);
}

// The days whose sums disagree with their rows (none when every write marked
// its days).
inline QList<QDate> Divergentes()
{
    return LivroCaixa::DiasDivergentes(Db::main());
}

} // namespace ConfereLivroCaixa
