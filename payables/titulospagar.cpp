/*
 * Saves, deletes, splits and settles the payables kept in contaspagar, and does the same table's
 * payslips and expenses paid at once. Most input is validated before a transaction opens; inside
 * it an existing row is locked, compared with what the screen had read and only then changed, with
 * the cash book marked around the change. A refusal is thrown as Recusa, or as TituloAlterado when
 * the value or payment kind changed meanwhile, and the writes count on that throw to abandon the
 * transaction. User and till come from Session, which must be filled before saving.
 */
#include "titulospagar.h"

#include "banking/recusa.h"
#include "platform/clock.h"
#include "platform/listachaves.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/session.h"
#include "till/planocaixa.h"
#include "folhapgto.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "platform/textointeiro.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <stdexcept>

namespace {

// The callers select the constant 1, so the answer tells only whether a row matched. The code is
// bound as the query's single parameter.
bool existe(const QString &sql, const QVariant &codigo, QSqlDatabase db)
{
    return Db::scalar(sql, {codigo}, db).isValid();
}

// The kind's code letters ("D", "CP"...), empty when there is no such kind.
QString tipoDaMoeda(int moeda, QSqlDatabase db)
{
    // IFNULL turns a null type into empty text, so a kind without a type looks the same as a kind
    // that does not exist, and callers refuse both alike. The trim lets the letters be compared
    // exactly.
    return Db::scalar(QStringLiteral("SELECT IFNULL(tipo, '') FROM cadmoeda WHERE codmoeda = ?"), {moeda}, db)
        .toString()
        .trimmed();
}

// Shared by the payment at entry and both settlements. Codes of zero or below are refused without
// a query.
void validaBanco(int codbanco, QSqlDatabase db)
{
    if (codbanco <= 0 || !existe(QStringLiteral("SELECT 1 FROM cadbanco WHERE codbanco = ?"), codbanco, db))
        throw Recusa(QStringLiteral("Por favor, selecione um banco para ser possível executar a baixa do título."));
}

// An invalid date is bound as a null that still carries the date type, so the column stores NULL
// and not some default day.
QVariant dataOuNulo(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// The columns the title's screen shows (what its save writes back).
const QList<LidoNaTela::Coluna> &colunasDoTitulo()
{
    // Each entry pairs a column with the label a refusal shows. The list holds the same ten
    // columns as the UPDATE in SalvaTituloPagar; a column written there but absent here could
    // overwrite another workstation's change unnoticed. Being static, it is built on the first
    // call and returned by reference afterwards.
    static const QList<LidoNaTela::Coluna> colunas{
        {QStringLiteral("codfornec"), QStringLiteral("Cód. Fornecedor")},
        {QStringLiteral("codconta"), QStringLiteral("Conta Gerencial")},
        {QStringLiteral("historico"), QStringLiteral("Histórico")},
        {QStringLiteral("dtvencimento"), QStringLiteral("Dt. Vencimento")},
        {QStringLiteral("valor"), QStringLiteral("Valor")},
        {QStringLiteral("tipo"), QStringLiteral("Tipo")},
        {QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
        {QStringLiteral("dtemissaonf"), QStringLiteral("Dt. Emissão")},
        {QStringLiteral("Duplicata"), QStringLiteral("Duplicata")},
        {QStringLiteral("CodFilial"), QStringLiteral("Empresa")}};
    return colunas;
}

// The columns the payslip's screen shows.
const QList<LidoNaTela::Coluna> &colunasDoHolerite()
{
    // Matches the columns SalvaOlerite assigns. It includes vlpago, the net, which is calculated
    // at save time and not typed, so a net that changed meanwhile also counts as a change.
    static const QList<LidoNaTela::Coluna> colunas{
        {QStringLiteral("codfunc"), QStringLiteral("Código Funcionário")},
        {QStringLiteral("dtvencimento"), QStringLiteral("Dt. Vencimento")},
        {QStringLiteral("historico"), QStringLiteral("Histórico")},
        {QStringLiteral("tipo"), QStringLiteral("Tipo")},
        {QStringLiteral("SalBase"), QStringLiteral("Sal. Base")},
        {QStringLiteral("Faltas"), QStringLiteral("Qt. Faltas")},
        {QStringLiteral("VlFaltas"), QStringLiteral("Vl. Faltas")},
        {QStringLiteral("INSS"), QStringLiteral("INSS")},
        {QStringLiteral("Confederativa"), QStringLiteral("Confederativa")},
        {QStringLiteral("Vales"), QStringLiteral("Vales")},
        {QStringLiteral("Sindicato"), QStringLiteral("Sindicato")},
        {QStringLiteral("FGTS"), QStringLiteral("FGTS")},
        {QStringLiteral("adiantsalario"), QStringLiteral("Adiant. Salário")},
        {QStringLiteral("gas"), QStringLiteral("Gás")},
        {QStringLiteral("odontosystem"), QStringLiteral("Odonto System")},
        {QStringLiteral("valesandalia"), QStringLiteral("Vale Sandália")},
        {QStringLiteral("SalFamilia"), QStringLiteral("Sal. Família")},
        {QStringLiteral("Premio"), QStringLiteral("Prêmio")},
        {QStringLiteral("QtHrExtra"), QStringLiteral("Qt. Hr. Extra Diurnas")},
        {QStringLiteral("VlHrExtra"), QStringLiteral("Vl. Hr. Extra")},
        {QStringLiteral("VlComissao"), QStringLiteral("Vl. Comissão")},
        {QStringLiteral("vlpago"), QStringLiteral("Vl. Líquido")}};
    return colunas;
}

// The row a screen changes, as it read it, checked under lock in the save's
// transaction: a shown column changed, or the row deleted, by another
// workstation refuses the save naming the title.
void confereComoNaTela(const TituloNaTela &t, const QList<LidoNaTela::Coluna> &colunas, QSqlDatabase db)
{
    // The lock lasts only as long as the transaction, so this has to run in the one that does the
    // write. MensagemEdicao words the refusal for edits and deletions; settlements go through
    // recusaSeMudou.
    const LidoNaTela::Conferencia c = LidoNaTela::Confere(LidoNaTela::Tabela::Pagar, t.coddebito, t.lido, colunas, db);
    if (c.mudou())
        throw Recusa(LidoNaTela::MensagemEdicao(c, QStringLiteral("título")));
}

} // namespace

// Keeps the noun in one place, so messages assembled here and by callers end alike.
QString NadaGravado(qsizetype titulos)
{
    return LidoNaTela::NadaGravado(QStringLiteral("título"), titulos);
}

namespace {

// Turns a comparison into an exception, or returns when nothing changed. A changed value gets its
// own type, TituloAlterado, so a caller can catch it apart and load the title again; the remaining
// kinds of change are plain refusals.
void recusaSeMudou(const LidoNaTela::Conferencia &c, qsizetype titulos)
{
    if (!c.mudou())
        return;
    const QString mensagem = LidoNaTela::Mensagem(c, QStringLiteral("título"), titulos);
    if (c.mudanca == LidoNaTela::Mudanca::Valor)
        throw TituloAlterado(mensagem);
    throw Recusa(mensagem);
}

} // namespace

// The whole selection is compared in one call, so one changed title refuses all of them. The size
// is passed on so that the message can speak of one title or several.
void ConfereTitulosLidos(const QList<LidoNaTela::Valor> &lidos, QSqlDatabase db)
{
    recusaSeMudou(LidoNaTela::Confere(LidoNaTela::Tabela::Pagar, lidos, db), lidos.size());
}

// Call it inside an open transaction: FOR UPDATE holds the row only until the transaction ends,
// and the record returned is what the settlement works from.
QSqlRecord TituloComoLido(const LidoNaTela::Valor &lido, QSqlDatabase db)
{
    // One locked read gives both the check and what the settlement copies
    // from the row (a partial payment's remainder, the paid amount).
    const auto r = Db::first(QStringLiteral("SELECT * FROM contaspagar WHERE coddebito = ? FOR UPDATE"), {lido.chave}, db);
    // The row is passed as an optional, found or not. The dereference below depends on
    // ConfereLinha reporting a missing row as a change, since that is what throws first.
    recusaSeMudou(LidoNaTela::ConfereLinha(LidoNaTela::Tabela::Pagar, lido, r), 1);
    return *r;
}

// Used wherever an update guarded by dtpagamento IS NULL touches no row: payment at entry, full
// settlement and partial settlement.
QString MensagemTituloJaPago()
{
    return QStringLiteral("Esse título já está quitado. Nada foi gravado.");
}

// The added sentence tells the user that the data was read again, so the caller has to reload the
// title before showing it.
QString MensagemTituloAlterado(const TituloAlterado &e)
{
    return e.mensagem() + QStringLiteral(" Os dados foram lidos de novo: confira-os antes de quitar.");
}

// Stops at the first problem, so the user gets one message at a time. It reads the supplier,
// account and branch tables but writes nothing, and both SalvaTituloPagar and LancaParcelas run it
// before opening their transaction.
void ValidaTituloPagar(const TituloPagar &t, QSqlDatabase db)
{
    if (t.codfornec <= 0
        || !existe(QStringLiteral("SELECT 1 FROM cadfornec WHERE codfornec = ?"), t.codfornec, db))
        throw Recusa(QStringLiteral("Não foi encontrado o fornecedor informado no campo Cód. Fornecedor."));
    if (t.codconta <= 0
        || !existe(QStringLiteral("SELECT 1 FROM cadcontagerencial WHERE codconta = ?"), t.codconta, db))
        throw Recusa(QStringLiteral("Não foi encontrada a conta informada no campo Conta Gerencial."));
    if (t.historico.trimmed().isEmpty())
        throw Recusa(QStringLiteral("Por favor, informe um histórico no campo Histórico."));
    if (ContaCaracteres(t.historico) > 500)
        throw Recusa(QStringLiteral("O campo Histórico tem no máximo 500 caracteres."));
    if (!t.dtvencimento.isValid())
        throw Recusa(QStringLiteral("O campo Dt. Vencimento não tem uma data válida."));
    if (!DataNoIntervalo(t.dtvencimento))
        throw Recusa(MensagemIntervaloDatas(QStringLiteral("Dt. Vencimento")));
    // What the screen's reader refuses (more decimals than centavos, beyond
    // the column) is refused here too, never rounded.
    if (const LeituraNumero v = ConfereNumero(t.valor, QStringLiteral("Valor"), RegraNumero::dinheiro()); !v.ok)
        throw Recusa(v.mensagem);
    // The negated comparison is also true for NaN, which a test for zero or below would let
    // through. The last test asks for at least one whole centavo.
    if (!(t.valor > 0) || !ValorCabe(t.valor) || Centavos(t.valor) <= 0)
        throw Recusa(QStringLiteral("Por favor, digite um valor real válido no campo Valor."));
    // The issue date is optional: an invalid one means none was given, skips both date tests and
    // is stored as null by dataOuNulo. Today's date passes, tomorrow's does not.
    if (t.dtemissaonf.isValid() && !DataNoIntervalo(t.dtemissaonf))
        throw Recusa(MensagemIntervaloDatas(QStringLiteral("Dt. Emissão")));
    if (t.dtemissaonf.isValid() && t.dtemissaonf > Clock::today())
        throw Recusa(QStringLiteral("Foi digitada uma data maior que a atual no campo Dt. Emissão, por favor, corrija"));
    // The comparison is exact, so a lower-case letter or a trailing space is refused.
    if (t.tipo != QLatin1String("A") && t.tipo != QLatin1String("B"))
        throw Recusa(QStringLiteral("O campo Tipo aceita somente A ou B."));
    if (t.numnota < 0)
        throw Recusa(QStringLiteral("O campo Nº Nota não aceita número negativo."));
    if (ContaCaracteres(t.duplicata) > 20)
        throw Recusa(QStringLiteral("O campo Duplicata tem no máximo 20 caracteres."));
    // No test for a positive code comes first here; the lookup alone decides.
    if (!existe(QStringLiteral("SELECT 1 FROM cadempresa WHERE codempresa = ?"), t.codfilial, db))
        throw Recusa(QStringLiteral("Não foi encontrada a empresa escolhida."));
}

// Reads without a lock, because the screen may stay open for long. The record is the snapshot that
// SalvaTituloPagar and ExcluiTituloPagar later compare with the locked row. A missing title gives
// nullopt and not a refusal.
std::optional<TituloNaTela> LeTituloPagar(qint64 coddebito, QSqlDatabase db)
{
    const auto r = Db::first(QStringLiteral("SELECT * FROM contaspagar WHERE coddebito = ?"), {coddebito}, db);
    if (!r)
        return std::nullopt;
    return TituloNaTela{coddebito, *r};
}

// An empty lido inserts a title and a filled one changes that title; either way the key is
// returned. A pagamento also settles it in the same transaction, so the entry and its payment are
// stored together or not at all.
qint64 SalvaTituloPagar(const std::optional<TituloNaTela> &lido, const TituloPagar &t,
                        const std::optional<PagamentoNaEntrada> &pagamento, QSqlDatabase db)
{
    ValidaTituloPagar(t, db);
    QString tipoMoeda;
    if (pagamento) {
        // Only the kinds D and CP can pay at entry. An unknown kind yields empty text and falls
        // into the same refusal.
        tipoMoeda = tipoDaMoeda(pagamento->moeda, db);
        if (tipoMoeda != QLatin1String("D") && tipoMoeda != QLatin1String("CP"))
            throw Recusa(QStringLiteral("A moeda escolhida para o pagamento não é dinheiro nem cheque próprio."));
        // A CP payment must name its folha. It is checked here, before anything is written, and
        // handed to UsaFolha inside the transaction so that its use and the title's payment stand
        // or fall together.
        if (tipoMoeda == QLatin1String("CP") && !pagamento->folha)
            throw Recusa(QStringLiteral("Não foi escolhido nenhum cheque próprio. Nada foi gravado."));
        if (pagamento->folha)
            ValidaUsoFolha(*pagamento->folha);
        // The payment leaves from the session's till, so CodCaixa has to be a positive code found
        // in cadbanco.
        validaBanco(Session::CodCaixa.toInt(), db);
    }
    // Going through whole centavos drops any binary residue of the double: 19.9 becomes 1990 and
    // is stored as 19.90.
    const double valor = double(Centavos(t.valor)) / 100.0;
    // The order is that of the placeholders in both the INSERT and the UPDATE, whose first ten
    // columns are the same; each branch appends its own values after them. Trimming and
    // upper-casing here makes both store the text in one form.
    const QVariantList dados{t.codfornec,
                             t.codconta,
                             t.historico.trimmed().toUpper(),
                             t.dtvencimento,
                             valor,
                             t.tipo,
                             t.numnota,
                             dataOuNulo(t.dtemissaonf),
                             t.duplicata.trimmed().toUpper(),
                             t.codfilial};
    return Db::emTransacao(db, [&] {
        qint64 chave = 0;
        if (!lido) {
            QVariantList v = dados;
            v << CortaInteiro(Session::NomeUsuario, 20) << Session::CodUsuario.toInt();
            // The entry date comes from the database server, not the workstation. Interest and
            // discount start at 0 instead of null.
            chave = Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, historico, dtvencimento, valor,"
                                            " tipo, numnota, dtemissaonf, Duplicata, CodFilial, Usuario, CodUsuario,"
                                            " dtlancamento, vljuros, vldesconto)"
                                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, 0, 0)"),
                             v, db)
                        .lastInsertId()
                        .toLongLong();
        } else {
            chave = lido->coddebito;
            // The lock keeps another workstation from settling or changing the title between these
            // checks and the update below.
            const auto r = Db::first(QStringLiteral("SELECT dtpagamento, quitado FROM contaspagar WHERE coddebito = ? FOR UPDATE"),
                                     {chave}, db);
            if (!r)
                throw Recusa(QStringLiteral("Este título não existe mais. Nada foi gravado."));
            // Either sign counts as settled, a payment date or the flag 'S' alone. Testing this
            // before the comparison gives a settled title its own message.
            if (!r->value(0).isNull() || r->value(1).toString() == QLatin1String("S"))
                throw Recusa(QStringLiteral("Não posso fazer essa alteração pelo fato desse lançamento já está baixado."));
            confereComoNaTela(*lido, colunasDoTitulo(), db);
            // The mark is made before the update and again after it. Only the key is passed, so
            // each call can reflect just the row as it stands at that moment: this one covers the
            // old state, the later one the new.
            MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {chave}, db);
            QVariantList v = dados;
            v << chave;
            // The affected rows are not counted here, because in MySQL a save that changes no
            // value can report zero of them. The lock and the checks above already settled that
            // the title is open.
            Db::exec(QStringLiteral("UPDATE contaspagar SET codfornec = ?, codconta = ?, historico = ?, dtvencimento = ?,"
                                    " valor = ?, tipo = ?, numnota = ?, dtemissaonf = ?, Duplicata = ?, CodFilial = ?"
                                    " WHERE coddebito = ? AND dtpagamento IS NULL"),
                     v, db);
        }
        if (pagamento) {
            if (pagamento->folha)
                UsaFolha(*pagamento->folha, db);
            // vlpago copies the value written just above, so a payment at entry covers the full
            // amount, with no interest or discount.
            const QSqlQuery q = Db::exec(
                QStringLiteral("UPDATE contaspagar SET dtpagamento = CURRENT_DATE, codusurbaixa = ?, codbanco = ?,"
                               " vlpago = valor, moeda = ?, quitado = 'S' WHERE coddebito = ? AND dtpagamento IS NULL"),
                {Session::CodUsuario.toInt(), Session::CodCaixa.toInt(), QString::number(pagamento->moeda), chave}, db);
            // Exactly one row must pass from open to paid. Any other count throws, and the insert
            // or edit made above is meant to go with it.
            if (q.numRowsAffected() != 1)
                throw Recusa(MensagemTituloJaPago());
        }
        // The day a payment at entry reaches (none for an open title).
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {chave}, db);
        return chave;
    });
}

// The screen's copy is compared first, so a title changed elsewhere is refused for that reason and
// not as a paid one. The user must have seen what is being deleted.
void ExcluiTituloPagar(const TituloNaTela &lido, QSqlDatabase db)
{
    const qint64 coddebito = lido.coddebito;
    Db::emTransacao(db, [&] {
        confereComoNaTela(lido, colunasDoTitulo(), db);
        // The condition lets only an open title go, and a count other than 1 is reported as paid.
        // IFNULL is needed because comparing a null quitado with 'S' gives null, which would leave
        // an open title undeletable.
        if (MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Pagar,
                                   QStringLiteral("coddebito = ? AND dtpagamento IS NULL AND IFNULL(quitado, 'N') <> 'S'"),
                                   {coddebito}, db)
            != 1)
            throw Recusa(QStringLiteral("Este título já está pago, não posso excluir!"));
    });
}

// The first date is used unchanged and each later one steps from the date before it. In a common
// year, three instalments 30 days apart from 10 January fall on 10 January, 9 February and 11
// March. A monthly step lands on the month's last day when the day does not exist there. A count
// of zero or less gives an empty list.
QList<QDate> VencimentosParcelas(const QDate &primeiro, int parcelas, bool porMes, int dias)
{
    QList<QDate> out;
    QDate d = primeiro;
    for (int i = 0; i < parcelas; ++i) {
        if (i > 0)
            d = porMes ? d.addMonths(1) : d.addDays(dias);
        out << d;
    }
    return out;
}

QList<qint64> LancaParcelas(const TituloPagar &base, int parcelas, bool porMes, int dias, QSqlDatabase db)
{
    // The lower limit also protects datas.last() below, which needs a list that is not empty.
    if (parcelas < 1 || parcelas > 999)
        throw Recusa(QStringLiteral("O campo Parcelas aceita de 1 a 999 parcelas."));
    // The interval in days matters only when the instalments are not monthly; otherwise it is
    // ignored and may hold anything.
    if (!porMes && (dias < 1 || dias > 3650))
        throw Recusa(QStringLiteral("O campo Dias aceita de 1 a 3650 dias."));
    ValidaTituloPagar(base, db);
    const QList<QDate> datas = VencimentosParcelas(base.dtvencimento, parcelas, porMes, dias);
    // Testing the last date is enough, because the steps only go forward. A last due date of
    // 31/12/2099 still passes.
    if (datas.last().year() > 2099)
        throw Recusa(QStringLiteral("O último vencimento passaria de 31/12/2099."));
    const double valor = double(Centavos(base.valor)) / 100.0;
    return Db::emTransacao(db, [&] {
        QList<qint64> chaves;
        for (const QDate &d : datas) {
            chaves << Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, historico, dtvencimento, valor,"
                                              " numnota, dtemissaonf, Duplicata, tipo, dtlancamento, Usuario, CodUsuario,"
                                              " CodFilial) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?, ?, ?)"),
                               {base.codfornec, base.codconta, base.historico.trimmed().toUpper(), d, valor, base.numnota,
                                dataOuNulo(base.dtemissaonf), base.duplicata.trimmed().toUpper(), base.tipo,
                                CortaInteiro(Session::NomeUsuario, 20), Session::CodUsuario.toInt(), base.codfilial},
                               db)
                          .lastInsertId()
                          .toLongLong();
        }
        // One call after the loop marks every new row, once all the keys are known.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, chaves, db);
        return chaves;
    });
}

qint64 ValorPagoCentavos(double valor, double juros, double desconto)
{
    return Centavos(valor) + Centavos(juros) - Centavos(desconto);
}

namespace {

// Interest and discount as their boxes read them.
void confereJurosEDesconto(double vljuros, double vldesconto)
{
    // These tests do not need the title's value, so validaBaixa can run them before the row is
    // read. Negative amounts are caught first to get a message of their own; the money rule then
    // looks at decimals and size.
    if (vljuros < 0)
        throw Recusa(QStringLiteral("O campo Valor Juros não aceita valor negativo."));
    if (vldesconto < 0)
        throw Recusa(QStringLiteral("O campo Valor Desconto não aceita valor negativo."));
    for (const auto &[valor, campo] : {std::pair{vljuros, QStringLiteral("Valor Juros")},
                                       std::pair{vldesconto, QStringLiteral("Valor Desconto")}})
        if (const LeituraNumero v = ConfereNumero(valor, campo, RegraNumero::dinheiro()); !v.ok)
            throw Recusa(v.mensagem);
}

} // namespace

// Adds the checks that need the title's value: the discount is measured against it, and the total
// to be paid must fit its column. The discount enters that sum with its sign turned. The field
// checks are repeated so the function can also be called on its own.
void ConfereJurosDesconto(double valor, double vljuros, double vldesconto)
{
    confereJurosEDesconto(vljuros, vldesconto);
    if (const LeituraNumero l = ConfereDesconto(vldesconto, valor, QStringLiteral("Valor Desconto"),
                                                QStringLiteral("o valor do título"));
        !l.ok)
        throw Recusa(l.mensagem);
    // The paid value is stored: the interest may not take it past its column.
    if (const LeituraNumero l = ConfereSoma(Centavos(valor),
                                            {{QStringLiteral("Valor Juros"), Centavos(vljuros)},
                                             {QStringLiteral("Valor Desconto"), -Centavos(vldesconto)}},
                                            QStringLiteral("o valor pago"));
        !l.ok)
        throw Recusa(l.mensagem);
}

namespace {

// What a full settlement checks before it reads its title.
void validaBaixa(const BaixaPagar &b, QSqlDatabase db)
{
    confereJurosEDesconto(b.vljuros, b.vldesconto);
    if (ContaCaracteres(b.historico) > 500)
        throw Recusa(QStringLiteral("O campo Histórico tem no máximo 500 caracteres."));
    const QString tipo = tipoDaMoeda(b.moeda, db);
    // Kinds that cannot settle a title here, compared by their exact letters.
    static const QStringList recusados = {QStringLiteral("CC"), QStringLiteral("CN"), QStringLiteral("BD"),
                                          QStringLiteral("VB"), QStringLiteral("PR"), QStringLiteral("DS")};
    // A kind that does not exist and one with no type both arrive as empty text and are refused
    // together with the listed ones.
    if (b.moeda <= 0 || tipo.isEmpty() || recusados.contains(tipo))
        throw Recusa(QStringLiteral("Por favor, selecione uma moeda para ser possível executar a baixa do título."));
    // For CH and CP the caller's flag is not enough: pagtitulo must already hold at least one row
    // of this title with processado 'S'. The cheques therefore have to be recorded before this
    // settlement runs. When the flag is off the query is skipped.
    if ((tipo == QLatin1String("CH") || tipo == QLatin1String("CP"))
        && (!b.chequesProcessados
            || Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE coddebito = ? AND processado = 'S'"),
                          {b.coddebito}, db)
                       .toInt()
                   == 0))
        throw Recusa(QStringLiteral("Pagamentos em cheque ou cheque próprio são feitos pelo pagamento com cheques."));
    validaBanco(b.codbanco, db);
}

// The settlement of a title already checked (validaBaixa) and read under
// lock in the open transaction (TituloComoLido).
void quitaLido(const BaixaPagar &b, const QSqlRecord &r, QSqlDatabase db)
{
    // The callers already hold a transaction at this point, so this one is nested and its work
    // belongs to theirs.
    Db::emTransacao(db, [&] {
        // The amount comes from the locked row, not from the screen, so the checks and the paid
        // value rest on what is stored.
        const double valor = r.value(QStringLiteral("valor")).toDouble();
        // LidoDaBaixa carries just the key, value and supplier, so a changed payment kind has to
        // be caught here. Both sides are compared as trimmed text, and a null column reads as
        // empty.
        if (r.value(QStringLiteral("moeda")).toString().trimmed() != b.moedaLida.trimmed())
            throw TituloAlterado(QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui: a moeda"
                                                " de pagamento mudou. %2")
                                     .arg(b.coddebito)
                                     .arg(NadaGravado()));
        ConfereJurosDesconto(valor, b.vljuros, b.vldesconto);
        const qint64 pago = ValorPagoCentavos(valor, b.vljuros, b.vldesconto);
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {b.coddebito}, db);
        // valor is left as it was, so the original debt stays readable beside vlpago. The title's
        // own key goes into coddebitobaixa, which marks the row as settled by itself.
        const QSqlQuery q = Db::exec(
            QStringLiteral("UPDATE contaspagar SET dtpagamento = CURRENT_DATE, quitado = 'S', moeda = ?, codbanco = ?,"
                           " coddebitobaixa = coddebito, codusurbaixa = ?, vljuros = ?, vldesconto = ?, historico = ?,"
                           " vlpago = ? WHERE coddebito = ? AND dtpagamento IS NULL"),
            {QString::number(b.moeda), b.codbanco, Session::CodUsuario.toInt(), EmReais(b.vljuros),
             EmReais(b.vldesconto), b.historico.trimmed().toUpper(), double(pago) / 100.0, b.coddebito},
            db);
        // No row updated means the title already had a payment date. The throw keeps a second
        // payment from replacing the first.
        if (q.numRowsAffected() != 1)
            throw Recusa(MensagemTituloJaPago());
        // The payment date exists only now, so the day of the payment can be marked only after the
        // update.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {b.coddebito}, db);
    });
}

} // namespace

// The general checks run without holding any lock. The title is then locked, compared and settled
// in a single transaction, with the record passed straight from the read to the update.
void QuitaTituloPagar(const BaixaPagar &b, QSqlDatabase db)
{
    validaBaixa(b, db);
    Db::emTransacao(db, [&] { quitaLido(b, TituloComoLido(LidoDaBaixa(b), db), db); });
}

// The value is carried in centavos, so it is compared with the row as an integer and not as a
// double.
LidoNaTela::Valor LidoDaBaixa(const BaixaPagar &b)
{
    return {b.coddebito, Centavos(b.valorLido), b.fornecedorLido};
}

// For a caller that read the title itself and has more to write with the payment. The record must
// come from TituloComoLido in the same transaction, since it is not compared again here apart from
// the payment kind.
void QuitaTituloLido(const BaixaPagar &b, const QSqlRecord &r, QSqlDatabase db)
{
    // A call outside a transaction is a programming error, not something the user can correct,
    // hence logic_error and not Recusa. Without one, the lock taken by the read would already be
    // gone.
    if (!Db::emTransacaoAberta(db))
        throw std::logic_error("QuitaTituloLido fora da transação que leu o título");
    validaBaixa(b, db);
    quitaLido(b, r, db);
}

// Zero or a negative result means the payment covers the whole title or more, which leaves nothing
// to keep open.
qint64 SaldoParcialPagar(double valorTitulo, double pago)
{
    return Centavos(valorTitulo) - Centavos(pago);
}

// Settles the original row at the amount paid, opens a new title for the rest and returns the new
// key. Paying 60.00 on a title of 150.00 leaves the old row with valor 150.00 and vlpago 60.00,
// and creates an open one of 90.00.
qint64 QuitaParcialPagar(const LidoNaTela::Valor &lido, double pago, int moeda, int codbanco,
                         const QString &historico, QSqlDatabase db)
{
    const qint64 coddebito = lido.chave;
    // Read as the screen reads it: more decimals than a centavo, a value
    // the column cannot keep or no number at all is refused, never rounded.
    if (const LeituraNumero v = ConfereNumero(pago, QStringLiteral("Valor Pago"), RegraNumero::dinheiro()); !v.ok)
        throw Recusa(v.mensagem);
    if (!(pago > 0))
        throw Recusa(QStringLiteral("Por favor, informe um valor maior que zero no campo Valor Pago."));
    // Only kind D is accepted, so the cheque rules of validaBaixa have no part here. A kind that
    // does not exist reads as empty and is refused too.
    if (tipoDaMoeda(moeda, db) != QLatin1String("D"))
        throw Recusa(QStringLiteral("Por favor, selecione no campo Moeda uma moeda de dinheiro."));
    validaBanco(codbanco, db);
    if (ContaCaracteres(historico) > 500)
        throw Recusa(QStringLiteral("O campo Histórico da Parcela Paga tem no máximo 500 caracteres."));
    return Db::emTransacao(db, [&] {
        // The remainder the dialog showed is the one kept open.
        const QSqlRecord r = TituloComoLido(lido, db);
        const qint64 saldo = SaldoParcialPagar(r.value(QStringLiteral("valor")).toDouble(), pago);
        // Paying the full value or more is not a partial payment. Without this test an open title
        // of zero or a negative amount would be created.
        if (saldo <= 0)
            throw Recusa(QStringLiteral("Não posso receber um valor menor ou igual a zero. Por favor, corrija o valor"
                                        " recebido."));
        // Copies columns from the locked row into the new title, so the remainder keeps the stored
        // data and not the screen's. A null numnota goes over as 0.
        const auto col = [&r](const char *c) { return r.value(QLatin1String(c)); };
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {coddebito}, db);
        // The remainder keeps what identifies the debt; its branch and bill
        // number too, so the branch reports still find it.
        const qint64 novo =
            Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, dtlancamento, dtvencimento, valor, historico,"
                                    " codconta, quitado, CodUsuario, Usuario, tipo, numnota, dtemissaonf, CodFilial,"
                                    " Duplicata) VALUES (?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?, ?)"),
                     {col("codfornec"), col("dtlancamento"), col("dtvencimento"), double(saldo) / 100.0, col("historico"),
                      col("codconta"), Session::CodUsuario.toInt(), CortaInteiro(Session::NomeUsuario, 20), col("tipo"),
                      col("numnota").isNull() ? QVariant(0) : col("numnota"), col("dtemissaonf"), col("CodFilial"),
                      col("Duplicata")},
                     db)
                .lastInsertId()
                .toLongLong();
        // The text typed for this payment replaces the history of the settled row only; the
        // remainder was inserted with the original history. valor stays untouched here as well.
        const QSqlQuery q = Db::exec(
            QStringLiteral("UPDATE contaspagar SET dtpagamento = CURRENT_DATE, vlpago = ?, moeda = ?, quitado = 'S',"
                           " codbanco = ?, codusurbaixa = ?, coddebitobaixa = coddebito, historico = ?"
                           " WHERE coddebito = ? AND dtpagamento IS NULL"),
            {double(Centavos(pago)) / 100.0, QString::number(moeda), codbanco, Session::CodUsuario.toInt(),
             historico.trimmed().toUpper(), coddebito},
            db);
        // A title already paid is refused after the remainder was inserted, so both statements
        // must share the transaction for that insert to be undone.
        if (q.numRowsAffected() != 1)
            throw Recusa(MensagemTituloJaPago());
        // Both rows are marked: the remainder just created and the original, which now has its
        // payment date.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {novo, coddebito}, db);
        return novo;
    });
}

// Returns the first reason why the selected titles cannot be paid together, or empty text when
// there is none. It does not throw, lock or write, so the answer holds only for the moment of
// reading.
QString MotivoRecusaLote(const QList<qint64> &selecionados, QSqlDatabase db)
{
    // Besides the rule itself, this keeps an empty selection from building an IN list with nothing
    // in it, which is not valid SQL.
    if (selecionados.size() < 2)
        return QStringLiteral("Não está selecionado mais de um lançamento para que possamos prosseguir.");
    const QVariantList chaves = Db::values(selecionados);
    const QString lista = Db::placeholders(selecionados.size());
    // COUNT(DISTINCT) skips nulls, so a title without a supplier would go unnoticed beside one of
    // supplier 12. Counted as supplier 0 it makes two, and the batch is refused. Several titles
    // that all lack a supplier still count as one.
    const int fornecedores =
        Db::scalar(QStringLiteral("SELECT COUNT(DISTINCT IFNULL(codfornec, 0)) FROM contaspagar WHERE coddebito IN (%1)")
                       .arg(lista),
                   chaves, db)
            .toInt();
    if (fornecedores > 1)
        return QStringLiteral("Foi selecionado mais de um fonecedor. Não posso permitir a operação");
    // Named as it stands: a title deleted meanwhile is not called settled.
    QHash<qint64, bool> pagos;
    // One query brings the state of every title found. Keys that do not come back are the ones no
    // longer in the table.
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT coddebito, dtpagamento IS NOT NULL FROM contaspagar"
                                                       " WHERE coddebito IN (%1)")
                                            .arg(lista),
                                        chaves, db))
        pagos.insert(r.value(0).toLongLong(), r.value(1).toBool());
    // Walking the selection and not the query result makes the title named the first one in the
    // user's order. Absence is tested before payment because value() would give false for a
    // missing key, the same as for an open title.
    for (const qint64 chave : selecionados) {
        if (!pagos.contains(chave))
            return QStringLiteral("O título %1 não foi encontrado: foi excluído em outra estação.").arg(chave);
        if (pagos.value(chave))
            return QStringLiteral("O título %1 já está quitado.").arg(chave);
    }
    return {};
}

// Records an expense and its payment in one insert. dtvencimento serves as both due date and
// payment date, so the payment may fall on another day than today, while the entry date is the
// server's.
qint64 LancaTituloPago(const TituloPago &t, QSqlDatabase db)
{
    if (const LeituraNumero v = ConfereNumero(t.valor, QStringLiteral("Valor"), RegraNumero::dinheiro()); !v.ok)
        throw Recusa(v.mensagem);
    // With aceitaZero an amount of 0.00 passes; without it the least accepted is 0.01. Negative
    // amounts fail either way.
    const bool valorAceito =
        t.aceitaZero ? t.valor >= 0 && Centavos(t.valor) >= 0 : t.valor > 0 && Centavos(t.valor) > 0;
    if (!valorAceito || !ValorCabe(t.valor))
        throw Recusa(QStringLiteral("Por favor, informe um valor válido para o campo de valor."));
    if (t.historico.trimmed().isEmpty())
        throw Recusa(QStringLiteral("Por favor, digite um histórico no campo Histórico."));
    if (ContaCaracteres(t.historico) > 500)
        throw Recusa(QStringLiteral("O campo Histórico tem no máximo 500 caracteres."));
    if (!t.dtvencimento.isValid())
        throw Recusa(QStringLiteral("O campo Dt. Lançamento não tem uma data válida."));
    if (!DataNoIntervalo(t.dtvencimento))
        throw Recusa(MensagemIntervaloDatas(QStringLiteral("Dt. Lançamento")));
    const double valor = double(Centavos(t.valor)) / 100.0;
    // Without a codlote the column receives a null of integer type, which keeps the expense out of
    // any lot.
    const QVariant lote = t.codlote ? QVariant(*t.codlote) : QVariant(QMetaType(QMetaType::Int));
    return Db::emTransacao(db, [&] {
        // The row is born settled, with valor and vlpago equal. The user's name goes into two
        // columns and is cut separately for each, to 50 and to 20.
        const qint64 chave =
            Db::exec(QStringLiteral("INSERT INTO contaspagar (codfunc, dtlancamento, dtvencimento, dtpagamento, valor,"
                                    " vlpago, moeda, historico, codconta, quitado, codusur, nomeusur, Usuario, CodUsuario,"
                                    " codbanco, codusurbaixa, codlote) VALUES (?, CURRENT_DATE, ?, ?, ?, ?, ?, ?, ?, 'S',"
                                    " ?, ?, ?, ?, ?, ?, ?)"),
                     {t.codfunc, t.dtvencimento, t.dtvencimento, valor, valor, t.moeda, t.historico,
                      t.codconta, Session::CodUsuario.toInt(), CortaInteiro(Session::NomeUsuario, 50),
                      CortaInteiro(Session::NomeUsuario, 20), Session::CodUsuario.toInt(), t.codbanco,
                      Session::CodUsuario.toInt(), lote},
                     db)
                .lastInsertId()
                .toLongLong();
        // A new row has no earlier state, so a single mark after the insert is enough.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {chave}, db);
        return chave;
    });
}

// Payslips live in the same table as titles and are told apart by olerite 'S'. An empty lido
// inserts one and a filled one changes it. The net is worked out here and stored in vlpago
// although no payment date is set, so a filled vlpago does not mean that a payslip was paid.
qint64 SalvaOlerite(const std::optional<TituloNaTela> &lido, int codfunc, const QDate &dtvencimento,
                    const QString &historico, const Holerite &h, QSqlDatabase db)
{
    if (codfunc <= 0 || !existe(QStringLiteral("SELECT 1 FROM cadfunc WHERE codfunc = ?"), codfunc, db))
        throw Recusa(QStringLiteral("Não foi encontrado o funcionário informado no campo Código Funcionário."));
    if (!dtvencimento.isValid())
        throw Recusa(QStringLiteral("O campo Dt. Vencimento não tem uma data válida."));
    static const QStringList tipos = {QStringLiteral("O"), QStringLiteral("P"), QStringLiteral("D"),
                                      QStringLiteral("A")};
    if (!tipos.contains(h.tipo))
        throw Recusa(QStringLiteral("O campo Tipo aceita somente Olerite, Pagamento Extra ou Adiantamento."));
    if (ContaCaracteres(historico) > 500)
        throw Recusa(QStringLiteral("O campo Histórico tem no máximo 500 caracteres."));
    // Each amount up to what the payslip's form holds, as its box takes it.
    const QList<std::pair<const char *, double>> valores = {
        {"Sal. Base", h.salBase},     {"Sal. Família", h.salFamilia},     {"Prêmio", h.premio},
        {"Vl. Hr. Extra", h.vlHrExtra}, {"Vl. Comissão", h.vlComissao},   {"Vl. Faltas", h.vlFaltas},
        {"INSS", h.inss},             {"Confederativa", h.confederativa}, {"Vales", h.vales},
        {"Sindicato", h.sindicato},   {"Adiant. Salário", h.adiantSalario}, {"Gás", h.gas},
        {"Odonto System", h.odontoSystem}, {"Vale Sandália", h.valeSandalia}, {"FGTS", h.fgts}};
    // The first amount that breaks the rule is refused under its own label. The labels are narrow
    // literals with accents, so they are decoded as UTF-8.
    for (const auto &[campo, v] : valores)
        if (const LeituraNumero l = ConfereNumero(v, QString::fromUtf8(campo), RegraValorHolerite()); !l.ok)
            throw Recusa(l.mensagem);
    // Quantities, not money, so the payslip's money rule does not apply. They may have decimals
    // and are rounded to two places when stored.
    const QList<std::pair<const char *, double>> contagens = {{"Qt. Faltas", h.qtFaltas},
                                                               {"Qt. Hr. Extra Diurnas", h.qtHrExtra}};
    for (const auto &[campo, v] : contagens)
        if (v < 0 || !ValorCabe(v))
            throw Recusa(QStringLiteral("O campo %1 não aceita valor negativo.").arg(QString::fromUtf8(campo)));
    // The deductions come off the gross (base salary and earnings), in the
    // order the screen shows them; past it the payslip would owe a negative net.
    const double bruto = EmReais(h.salBase) + EmReais(h.salFamilia) + EmReais(h.premio) + EmReais(h.vlHrExtra)
                         + EmReais(h.vlComissao);
    // FGTS is absent from the deductions: it is checked and stored but does not count against the
    // gross. With a base salary of 1500.00 and 200.00 of overtime, the deductions have 1700.00 to
    // come off.
    if (const LeituraNumero l = ConfereDescontos({{QStringLiteral("Vl. Faltas"), h.vlFaltas},
                                                  {QStringLiteral("INSS"), h.inss},
                                                  {QStringLiteral("Confederativa"), h.confederativa},
                                                  {QStringLiteral("Vales"), h.vales},
                                                  {QStringLiteral("Sindicato"), h.sindicato},
                                                  {QStringLiteral("Adiant. Salário"), h.adiantSalario},
                                                  {QStringLiteral("Gás"), h.gas},
                                                  {QStringLiteral("Odonto System"), h.odontoSystem},
                                                  {QStringLiteral("Vale Sandália"), h.valeSandalia}},
                                                 bruto, QStringLiteral("o salário bruto"));
        !l.ok)
        throw Recusa(l.mensagem);
    // The values are positional and follow the order of the assignments in colunas, 22 of each. A
    // new field has to enter both at the same position, and colunasDoHolerite as well, so that
    // changes to it are noticed.
    const QVariantList dados{codfunc,
                             dtvencimento,
                             historico.trimmed().toUpper(),
                             h.tipo,
                             EmReais(h.salBase),
                             EmReais(h.salFamilia),
                             EmReais(h.premio),
                             Arredonda(h.qtHrExtra, 2),
                             EmReais(h.vlHrExtra),
                             EmReais(h.vlComissao),
                             Arredonda(h.qtFaltas, 2),
                             EmReais(h.vlFaltas),
                             EmReais(h.inss),
                             EmReais(h.confederativa),
                             EmReais(h.vales),
                             EmReais(h.sindicato),
                             EmReais(h.adiantSalario),
                             EmReais(h.gas),
                             EmReais(h.odontoSystem),
                             EmReais(h.valeSandalia),
                             EmReais(h.fgts),
                             double(LiquidoHoleriteCentavos(h)) / 100.0};
    // MySQL accepts this SET form in INSERT as well as UPDATE, so one list serves both statements
    // and they cannot come to store different columns.
    const QString colunas = QStringLiteral("codfunc = ?, dtvencimento = ?, historico = ?, tipo = ?, SalBase = ?,"
                                           " SalFamilia = ?, Premio = ?, QtHrExtra = ?, VlHrExtra = ?, VlComissao = ?,"
                                           " Faltas = ?, VlFaltas = ?, INSS = ?, Confederativa = ?, Vales = ?,"
                                           " Sindicato = ?, adiantsalario = ?, gas = ?, odontosystem = ?,"
                                           " valesandalia = ?, FGTS = ?, vlpago = ?");
    return Db::emTransacao(db, [&] {
        if (!lido) {
            QVariantList v = dados;
            v << CortaInteiro(Session::NomeUsuario, 20) << Session::CodUsuario.toInt();
            // The olerite flag is written only on insert. The update below requires it, which
            // keeps ordinary titles out of reach of this screen.
            const qint64 chave =
                Db::exec(QStringLiteral("INSERT INTO contaspagar SET ") + colunas
                             + QStringLiteral(", Usuario = ?, CodUsuario = ?, olerite = 'S', dtlancamento = CURRENT_DATE"),
                         v, db)
                    .lastInsertId()
                    .toLongLong();
            MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {chave}, db);
            return chave;
        }
        const qint64 coddebito = lido->coddebito;
        const auto r = Db::first(QStringLiteral("SELECT dtpagamento, olerite FROM contaspagar WHERE coddebito = ? FOR UPDATE"),
                                 {coddebito}, db);
        // A missing row is let through on purpose: confereComoNaTela then refuses it as deleted,
        // instead of this message calling it paid. A row that is not a payslip is stopped here.
        if (r && (!r->value(0).isNull() || r->value(1).toString() != QLatin1String("S")))
            throw Recusa(QStringLiteral("Este holerite já foi pago e não pode mais ser alterado. Nada foi gravado."));
        confereComoNaTela(*lido, colunasDoHolerite(), db);
        QVariantList v = dados;
        v << coddebito;
        // Marks the payslip as it was, before the update replaces its values.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {coddebito}, db);
        // The condition repeats the tests made above on the locked row, so the statement by itself
        // cannot touch a paid payslip or a title of another sort.
        Db::exec(QStringLiteral("UPDATE contaspagar SET ") + colunas
                     + QStringLiteral(" WHERE coddebito = ? AND olerite = 'S' AND dtpagamento IS NULL"),
                 v, db);
        // Marks it again with the new values, as SalvaTituloPagar does for a title.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {coddebito}, db);
        return coddebito;
    });
}
