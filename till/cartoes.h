#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// Card receivables: open titles in a card kind (cadmoeda.tipo 'CC'), shown
// gross and net of the card company's fee, and settled one at a time.
namespace Cartoes {

// The summary: one line per card kind and fee rate of the open titles due in
// the period, the gross sum and the sum of the entries' nets as the entries
// list shows them (each truncated to the centavo), so the summary adds up to
// its lines. Bound values: the two dates.
QString SqlResumo();
// The open titles of one card kind due in the period, each with its own
// truncated net. Bound values: the two dates and the kind.
QString SqlLancamentos();

enum class Baixa {
    Feita,
    MoedaInexistente,      // "Não foi encontrada esta moeda."
    SemFornecedor,         // the kind has no card company, or it does not exist
    JaBaixado,             // settled meanwhile, by another workstation
    Excluido,              // deleted meanwhile
    Alterado,              // its gross or net no longer the one the list showed
    TaxaInvalida,          // the title's fee is not a percentage of 0 to 100
};

// The card company's fee as its box ("% Taxa Administrativa") takes it: a
// percentage of 0 to 100, two decimals; past 100 a title would be worth
// less than nothing and its settlement would book a fee above the title.
// A writer that copies a kind's fee into a plan or a title refuses it with
// this text (naming the kind `moeda`); empty when it is taken.
QString RecusaTaxaAdministrativa(double taxa, const QString &moeda);

// Settles title `codrec` on `data`: the title takes the cash kind, its gross
// amount as received into the kind's bank (else the parameters' card bank),
// and the fee (gross - net) is booked as an already paid payable of the card
// company. One transaction; a title no longer open, or whose gross or net is
// no longer the one the list showed (`bruto`, `liquido`), is left alone, and
// one whose fee is no percentage of 0 to 100 too (nothing written).
Baixa BaixaLancamento(qint64 codrec, const QDate &data, double bruto, double liquido);

// The text of a refusal (empty for Feita).
QString Mensagem(Baixa b);

} // namespace Cartoes
