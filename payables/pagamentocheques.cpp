#include "pagamentocheques.h"

#include "platform/possedialogo.h"

#include "banking/cheques.h"
#include "banking/recusa.h"
#include "titulospagar.h"

#include "platform/emtransacao.h"
#include "platform/leituranumeros.h"
#include "platform/listachaves.h"
#include "platform/marcalivrocaixa.h"
#include "platform/numbers.h"
#include "till/faturamento.h"
#include "till/planocaixa.h"
#include "shell/session.h"

#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <functional>

PagamentoFornecedor LePagamento(const QList<qint64> &titulos, double vljuros, double vldesconto, QSqlDatabase db)
{
    if (titulos.isEmpty())
        throw Recusa(QStringLiteral("Nenhum título selecionado."));
    PagamentoFornecedor p;
    p.titulos = titulos;
    p.chave = *std::max_element(titulos.begin(), titulos.end());
    const QList<QSqlRecord> linhas = Db::rows(
        QStringLiteral("SELECT t.coddebito, t.codfornec, f.fornecedor, t.valor, t.dtpagamento FROM contaspagar t"
                       " LEFT JOIN cadfornec f ON f.codfornec = t.codfornec WHERE t.coddebito IN (%1) ORDER BY t.coddebito")
            .arg(Db::placeholders(titulos.size())),
        Db::values(titulos), db);
    if (linhas.size() != titulos.size())
        throw Recusa(QStringLiteral("Título não encontrado."));
    qint64 soma = 0;
    for (const QSqlRecord &r : linhas) {
        if (!r.value(4).isNull())
            throw Recusa(MensagemTituloJaPago());
        if (p.codfornec != 0 && r.value(1).toLongLong() != p.codfornec)
            throw Recusa(QStringLiteral("Os títulos selecionados são de mais de um fornecedor."));
        p.codfornec = r.value(1).toLongLong();
        p.fornecedor = r.value(2).toString();
        soma += Centavos(r.value(3).toDouble());
        // Whose titles they are is part of what the payment was read with: a
        // title moved to another supplier meanwhile is not paid with these
        // cheques, nor does its supplier's credit grow from it.
        p.lidos << LidoNaTela::Valor{r.value(0).toLongLong(), Centavos(r.value(3).toDouble()), r.value(1).toLongLong()};
    }
    if (titulos.size() == 1) {
        // What the cheques pay is what the settlement will: a discount past
        // the title is refused before any cheque is staged or handed over.
        ConfereJurosDesconto(linhas.first().value(3).toDouble(), vljuros, vldesconto);
        p.vljuros = vljuros;
        p.vldesconto = vldesconto;
        soma = ValorPagoCentavos(linhas.first().value(3).toDouble(), vljuros, vldesconto);
    }
    p.devido = soma;
    return p;
}

QString FiltroChequesPagamento()
{
    return QStringLiteral("tipomoeda = 'CH' AND TransfFornec = 'N' AND Custodiado = 'N' AND StatusCH IN (%1)")
        .arg(EstadosPermitidos(MovimentoCheque::PagamentoFornecedor));
}

std::optional<ChequeLote> ProcuraChequePagamento(qint64 codrec, QSqlDatabase db)
{
    const auto r = Db::first(QStringLiteral("SELECT codrec, codcli, cliente, numbanco, numcheque, vlliq FROM vw_cheques"
                                            " WHERE codrec = ? AND ")
                                 + FiltroChequesPagamento(),
                             {codrec}, db);
    if (!r)
        return std::nullopt;
    ChequeLote c;
    c.codrec = r->value(0).toLongLong();
    c.codcli = r->value(1).toInt();
    c.cliente = r->value(2).toString();
    c.numbanco = r->value(3).toString();
    c.numcheque = r->value(4).toString();
    c.valor = r->value(5).toDouble();
    return c;
}

qint64 EstagiadoCentavos(const PagamentoFornecedor &p, QSqlDatabase db)
{
    return Db::scalar(QStringLiteral("SELECT IFNULL(SUM(ROUND(CAST(valor AS DECIMAL(20,6)) * 100)), 0) FROM pagtitulo"
                                     " WHERE coddebito = ? AND processado = 'N'"),
                      {p.chave}, db)
        .toLongLong();
}

qint64 SaldoCentavos(const PagamentoFornecedor &p, QSqlDatabase db)
{
    return p.devido - p.descontoConcedido - EstagiadoCentavos(p, db);
}

int ContaDescontosConcedidos(QSqlDatabase db)
{
    return Db::scalar(QStringLiteral("SELECT IFNULL(contadescontosconcedidos, 0) FROM cadparametos"
                                     " ORDER BY codempresa LIMIT 1"),
                      {}, db)
        .toInt();
}

void ConcedeDesconto(PagamentoFornecedor &p, qint64 centavos, QSqlDatabase db)
{
    if (centavos == 0) {
        p.descontoConcedido = 0;
        return;
    }
    if (ContaDescontosConcedidos(db) <= 0)
        throw Recusa(QStringLiteral("O parâmetro de Descontos Concedidos não está preenchido."));
    if (centavos < 0 || centavos >= p.devido)
        throw Recusa(QStringLiteral("O desconto deve ser maior que zero e menor que o valor a pagar."));
    p.descontoConcedido = centavos;
}

bool ChequeExcede(const PagamentoFornecedor &p, double valorCheque, QSqlDatabase db)
{
    return SaldoCentavos(p, db) - Centavos(valorCheque) < 0;
}

namespace {

// Whether the hold of `pagestagio` row `s` still stands: the kit's rule of
// every hold (same columns, same sign of life).
QString holdVivo(const QString &s)
{
    static_assert(kSegundosSinalDeVida == PosseDialogo::kSegundosSinalDeVida);
    return PosseDialogo::SqlPosseViva(s);
}

void estagia(const PagamentoFornecedor &p, qint64 codrec, double valor, const QString &numcheque,
             const QString &numbanco, QSqlDatabase db)
{
    Db::exec(QStringLiteral("INSERT INTO pagtitulo (codrec, valor, numcheque, numbanco, codusuario, usuario, dtlancamento,"
                            " hrlancamento, coddebito) VALUES (?, ?, ?, ?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?)"),
             {codrec, valor, numcheque, numbanco, Session::CodUsuario.toInt(), Session::NomeUsuario, p.chave}, db);
}

} // namespace

bool SeguraEstagio(const PagamentoFornecedor &p, QSqlDatabase db)
{
    return Db::emTransacao(db, [&] {
        // The payment's row, made ended when missing, is locked first: a
        // second workstation taking the hold waits here, then reads the
        // first one's hold.
        Db::exec(QStringLiteral("INSERT INTO pagestagio (coddebito, servidor, conexao, conta, vivo_em)"
                                " VALUES (?, '', 0, '', '2000-01-01') ON DUPLICATE KEY UPDATE coddebito = coddebito"),
                 {p.chave}, db);
        const auto r = Db::first(QStringLiteral("SELECT ") + PosseDialogo::SqlDestaConexao(QStringLiteral("s"))
                                     + QStringLiteral(", ") + holdVivo(QStringLiteral("s"))
                                     + QStringLiteral(" FROM pagestagio s WHERE s.coddebito = ? FOR UPDATE"),
                                 {p.chave}, db);
        if (r && !r->value(0).toBool() && r->value(1).toBool())
            return false;
        Db::exec(QStringLiteral("UPDATE pagestagio SET ") + PosseDialogo::SqlTomaPosse()
                     + QStringLiteral(" WHERE coddebito = ?"),
                 {p.chave}, db);
        return true;
    });
}

void LiberaEstagio(const PagamentoFornecedor &p, QSqlDatabase db)
{
    Db::exec(QStringLiteral("DELETE s FROM pagestagio s WHERE s.coddebito = ? AND ")
                 + PosseDialogo::SqlDestaConexao(QStringLiteral("s")),
             {p.chave}, db);
}

bool EstagioSeguradoPorOutra(qint64 chave, QSqlDatabase db)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pagestagio s WHERE s.coddebito = ? AND NOT ")
                          + PosseDialogo::SqlDestaConexao(QStringLiteral("s")) + QStringLiteral(" AND ")
                          + holdVivo(QStringLiteral("s")),
                      {chave}, db)
               .toInt()
        > 0;
}

EstagioSeguro::EstagioSeguro(const PagamentoFornecedor &p, QSqlDatabase db) : m_pag(p), m_db(db)
{
    SeguraEstagio(m_pag, m_db);
    m_sinal = PosseDialogo::SinalDeVida(m_db, [this] { SeguraEstagio(m_pag, m_db); });
}

EstagioSeguro::~EstagioSeguro()
{
    m_sinal.reset();
    try {
        LiberaEstagio(m_pag, m_db);
    } catch (...) {
        // A lost connection ended the hold already.
    }
}

void EstagiaCheque(const PagamentoFornecedor &p, qint64 codrec, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        // The cheque's row is the turn two workstations staging it take: the
        // second finds the first one's row. Locked first, so that the reads
        // below see what the one before committed.
        Db::first(QStringLiteral("SELECT codrec FROM contasreceber WHERE codrec = ? FOR UPDATE"), {codrec}, db);
        SeguraEstagio(p, db);
        QVariantList soltos;
        for (const QSqlRecord &r :
             Db::rows(QStringLiteral("SELECT t.codpagtitulo, t.coddebito, t.processado, IFNULL(") + holdVivo(QStringLiteral("s"))
                          + QStringLiteral(", 0) FROM pagtitulo t LEFT JOIN pagestagio s ON s.coddebito = t.coddebito"
                                           " WHERE t.codrec = ?"),
                      {codrec}, db)) {
            if (r.value(2).toString() != QLatin1String("N") || r.value(1).toLongLong() == p.chave)
                throw Recusa(QStringLiteral("Este cheque já foi lançado anteriromente."));
            if (r.value(3).toBool())
                throw Recusa(QStringLiteral("O cheque já está sendo usado em outro pagamento."));
            // Staged by a payment no screen holds any more (closed, or its
            // workstation gone): released to this one.
            soltos << r.value(0);
        }
        if (!soltos.isEmpty())
            Db::exec(QStringLiteral("DELETE FROM pagtitulo WHERE processado = 'N' AND codpagtitulo IN (%1)")
                         .arg(Db::placeholders(soltos.size())),
                     soltos, db);
        const auto c = ProcuraChequePagamento(codrec, db);
        if (!c) {
            // Taken by another move meanwhile (deposited, handed over): said so.
            const QString tomado = MotivoChequeTomado(codrec, MovimentoCheque::PagamentoFornecedor, db);
            throw Recusa(tomado.isEmpty() ? QStringLiteral("Não foi encontrado este cheque.") : tomado);
        }
        estagia(p, codrec, c->valor, c->numcheque, c->numbanco, db);
    });
}

void EstagiaDinheiro(const PagamentoFornecedor &p, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        SeguraEstagio(p, db);
        const qint64 saldo = SaldoCentavos(p, db);
        if (saldo <= 0)
            throw Recusa(QStringLiteral("O valor deste título não suporta este valor."));
        estagia(p, 0, double(saldo) / 100.0, QStringLiteral("0"), QStringLiteral("0"), db);
    });
}

void ExcluiEstagio(const PagamentoFornecedor &p, qint64 codpagtitulo, QSqlDatabase db)
{
    Db::exec(QStringLiteral("DELETE FROM pagtitulo WHERE codpagtitulo = ? AND coddebito = ? AND processado = 'N'"),
             {codpagtitulo, p.chave}, db);
}

void DescartaEstagio(const PagamentoFornecedor &p, QSqlDatabase db)
{
    Db::exec(QStringLiteral("DELETE FROM pagtitulo WHERE coddebito = ? AND processado = 'N'"), {p.chave}, db);
}

namespace {

// The cheques handed over, the surplus kept as credit, the discount granted
// as its own settled row and, when `quitaTitulos`, the titles settled.
// `quitaTitulos` false: the caller read and checked the title already, in
// this transaction, and settles it itself.
void processa(const PagamentoFornecedor &p, bool geraCredito, bool quitaCheques, bool quitaTitulos, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        // The titles first, as the window read them: a second workstation
        // paying them waits, then finds them paid; one changed meanwhile
        // refuses the whole payment before anything moves.
        if (quitaTitulos)
            ConfereTitulosLidos(p.lidos, db);
        const qint64 saldo = SaldoCentavos(p, db);
        if (saldo > 0)
            throw Recusa(QStringLiteral("Não é possível continuar a operação. Não posso permitir ter saldo neste título."));
        if (saldo < 0 && !geraCredito)
            throw Recusa(QStringLiteral("A soma dos cheques ultrapassa o valor do débito e o crédito não foi aceito."
                                        " Nada foi gravado."));
        if (p.descontoConcedido > 0 && ContaDescontosConcedidos(db) <= 0)
            throw Recusa(QStringLiteral("O parâmetro de Descontos Concedidos não está preenchido."));
        DadosMovimento d;
        d.codfornec = p.codfornec;
        d.nomeFornecedor = p.fornecedor;
        d.coddebito = p.chave;
        d.quitaPagFornec = quitaCheques;
        QList<ChequeMovido> cheques;
        QVariantList entregues;
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codrec, valor FROM pagtitulo WHERE coddebito = ?"
                                                           " AND processado = 'N' ORDER BY codrec, codpagtitulo"),
                                            {p.chave}, db)) {
            const qint64 codrec = r.value(0).toLongLong();
            if (codrec > 0) {   // cash: no title changes hands
                ChequeMovido c{codrec, r.value(1).toDouble()};
                c.lido = LidoNaTela::Valor{codrec, Centavos(r.value(1).toDouble())};
                c.lancado = true;
                cheques << c;
                entregues << codrec;
            }
        }
        try {
            // Each cheque pays what it was staged at (checked by the move, on
            // the lines it reads locked).
            MoveCheques(cheques, MovimentoCheque::PagamentoFornecedor, d, db);
        } catch (const RecusaCheque &r) {
            throw Recusa(r.mensagem() + QLatin1Char(' ') + NadaGravado(p.titulos.size()));
        }
        Db::exec(QStringLiteral("UPDATE pagtitulo SET processado = 'S' WHERE coddebito = ? AND processado = 'N'"), {p.chave},
                 db);
        // A handed cheque staged by another payment can never pay it: released,
        // so that payment's balance reads true.
        if (!entregues.isEmpty())
            Db::exec(QStringLiteral("DELETE FROM pagtitulo WHERE processado = 'N' AND codrec IN (%1)")
                         .arg(Db::placeholders(entregues.size())),
                     entregues, db);
        if (saldo < 0)
            Db::exec(QStringLiteral("INSERT INTO pagtitulocred (valor, codusuario, usuario, dtlancamento, hrlancamento,"
                                    " coddebito) VALUES (?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?)"),
                     {double(-saldo) / 100.0, Session::CodUsuario.toInt(), Session::NomeUsuario, p.chave}, db);
        // The discount the supplier let go is a settled row of its own, paid in
        // cash with a negative amount under the payment's key: the titles keep
        // what they owed as paid, and every reader of payments nets the two.
        if (p.descontoConcedido > 0) {
            const qint64 desconto =
                Db::exec(QStringLiteral("INSERT INTO contaspagar (coddebitobaixa, dtpagamento, quitado, moeda, codbanco,"
                                        " vlpago, codusurbaixa, codfornec) VALUES (?, CURRENT_DATE, 'S', ?, ?, ?, ?, ?)"),
                         {p.chave, QString::number(LeParametrosTill(db).moedadinheiro), Session::CodCaixa.toInt(),
                          -double(p.descontoConcedido) / 100.0, Session::CodUsuario.toInt(), p.codfornec},
                         db)
                    .lastInsertId()
                    .toLongLong();
            MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {desconto}, db);
        }
        if (quitaTitulos) {
            const QVariant moedaCheque = Db::scalar(
                QStringLiteral("SELECT codmoeda FROM cadmoeda WHERE tipo = 'CH' ORDER BY codmoeda LIMIT 1"), {}, db);
            QVariantList v{moedaCheque.toString(), Session::CodCaixa.toInt(), Session::CodUsuario.toInt(), p.chave};
            // Several titles are each paid their value; one title what it owes
            // with its interest and discount.
            QString pago = QStringLiteral("valor");
            if (p.titulos.size() == 1) {
                pago = QStringLiteral("?");
                v.insert(0, double(p.devido) / 100.0);
            }
            const QString sql = QStringLiteral("UPDATE contaspagar SET vlpago = %1, dtpagamento = CURRENT_DATE, quitado = 'S',"
                                               " moeda = ?, codbanco = ?, codusurbaixa = ?, coddebitobaixa = ?%2"
                                               " WHERE coddebito IN (%3) AND dtpagamento IS NULL")
                                    .arg(pago,
                                         p.titulos.size() == 1 ? QStringLiteral(", vljuros = ?, vldesconto = ?") : QString(),
                                         Db::placeholders(p.titulos.size()));
            if (p.titulos.size() == 1)
                v << EmReais(p.vljuros) << EmReais(p.vldesconto);
            v << Db::values(p.titulos);
            MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, p.titulos, db);
            if (Db::exec(sql, v, db).numRowsAffected() != p.titulos.size())
                throw Recusa(MensagemTituloJaPago());
            MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, p.titulos, db);
        }
    });
}

} // namespace

void ProcessaPagamento(const PagamentoFornecedor &p, bool geraCredito, bool quitaCheques, QSqlDatabase db)
{
    processa(p, geraCredito, quitaCheques, true, db);
}

void QuitaTituloComCheques(const PagamentoFornecedor &p, bool geraCredito, const BaixaPagar &b, QSqlDatabase db)
{
    if (p.titulos != QList<qint64>{b.coddebito} || Centavos(p.vljuros) != Centavos(b.vljuros)
        || Centavos(p.vldesconto) != Centavos(b.vldesconto))
        throw Recusa(QStringLiteral("Os juros ou o desconto mudaram depois da escolha dos cheques. Escolha a moeda de"
                                    " novo. Nada foi gravado."));
    BaixaPagar comCheques = b;
    comCheques.chequesProcessados = true;
    Db::emTransacao(db, [&] {
        // The title as the settlement's window read it, locked first (as the
        // batch locks its titles before the cheques) and read once; then the
        // cheques, which the settlement finds handed over.
        const QSqlRecord titulo = TituloComoLido(LidoDaBaixa(b), db);
        processa(p, geraCredito, ParametroCheque(QStringLiteral("BaixaCHPagFornec"), db) == QLatin1String("S"), false,
                 db);
        QuitaTituloLido(comCheques, titulo, db);
    });
}

QList<QSqlRecord> MeiosDoPagamento(qint64 coddebitobaixa, QSqlDatabase db)
{
    return Db::rows(QStringLiteral("SELECT p.codrec, p.valor, p.numcheque, p.numbanco, c.cliente, f.fornecedor"
                                   " FROM pagtitulo p"
                                   " JOIN contaspagar t ON t.coddebito = p.coddebito AND t.coddebitobaixa = p.coddebito"
                                   " LEFT JOIN cadfornec f ON f.codfornec = t.codfornec"
                                   " LEFT JOIN contasreceber r ON r.codrec = p.codrec"
                                   " LEFT JOIN cadcliente c ON c.codcli = r.codcli"
                                   " WHERE p.coddebito = ? ORDER BY p.codpagtitulo"),
                    {coddebitobaixa}, db);
}
