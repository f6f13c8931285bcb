#include "cheques.h"

#include "recusa.h"

#include "shell/session.h"
#include "till/baixatitulo.h"
#include "till/faturamento.h"

#include <QSqlRecord>

namespace {

const QString kSemEstado = QStringLiteral("Este cheque ainda não tem situação: feche o caixa que o recebeu.");

DecisaoCheque permite(const QString &estado, bool reabre = false)
{
    return {true, estado, QString(), reabre};
}

DecisaoCheque recusa(const QString &mensagem)
{
    return {false, QString(), mensagem, false};
}

// The states a cheque still in the company's hands can be in: these may go
// to the bank (deposit or custody).
bool emMaos(const QString &e)
{
    return e == QLatin1String("CA") || e == QLatin1String("CP") || e == QLatin1String("CD1")
           || e == QLatin1String("CD2");
}

QString selecionado(MovimentoCheque m)
{
    switch (m) {
    case MovimentoCheque::Deposito: return QStringLiteral("depositado");
    case MovimentoCheque::Custodia: return QStringLiteral("enviado para custódia");
    default: return QStringLiteral("passado ao fornecedor");
    }
}

} // namespace

QString DescricaoEstado(const QString &estado)
{
    static const QHash<QString, QString> nomes{
        {QStringLiteral("CA"), QStringLiteral("cheque avista")},
        {QStringLiteral("CP"), QStringLiteral("cheque pre-datado")},
        {QStringLiteral("CC"), QStringLiteral("cheque custodiado")},
        {QStringLiteral("CDP"), QStringLiteral("cheque depositado")},
        {QStringLiteral("CD1"), QStringLiteral("cheque devolvido 1ª vez")},
        {QStringLiteral("CD2"), QStringLiteral("cheque devolvido 2ª vez")},
        {QStringLiteral("RM"), QStringLiteral("cheque recebido em mãos")},
        {QStringLiteral("PF"), QStringLiteral("pagamento Fornecedor")},
        {QStringLiteral("CDC"), QStringLiteral("cheque devolvido ao cliente")},
        {QStringLiteral("RDP"), QStringLiteral("cheque recebido em forma de depósito")},
    };
    return nomes.value(estado, QStringLiteral("sem situação"));
}

DecisaoCheque ProximoEstado(MovimentoCheque m, const QString &estadoLido, int qtDevolucao)
{
    const QString e = estadoLido.trimmed().toUpper();
    if (e.isEmpty())
        return recusa(kSemEstado);
    switch (m) {
    case MovimentoCheque::Deposito:
    case MovimentoCheque::Custodia:
    case MovimentoCheque::PagamentoFornecedor: {
        // A supplier takes only a cheque that never went to the bank nor came
        // back from it; the bank takes one in hand, returned ones included.
        const bool pode = m == MovimentoCheque::PagamentoFornecedor
                              ? (e == QLatin1String("CA") || e == QLatin1String("CP"))
                              : emMaos(e);
        if (!pode)
            return recusa(QStringLiteral("Este cheque não pode ser %1: %2.").arg(selecionado(m), DescricaoEstado(e)));
        return permite(m == MovimentoCheque::Deposito   ? QStringLiteral("CDP")
                       : m == MovimentoCheque::Custodia ? QStringLiteral("CC")
                                                        : QStringLiteral("PF"));
    }
    case MovimentoCheque::DevolucaoBanco:
        if (e == QLatin1String("CDC"))
            return recusa(QStringLiteral("Este cheque foi devolvido para o cliente."));
        if (e == QLatin1String("RM"))
            return recusa(QStringLiteral("Este cheque já foi recebido em mãos."));
        if (e == QLatin1String("RDP"))
            return recusa(QStringLiteral("Este cheque já foi recebido em forma de depósito."));
        if (qtDevolucao >= 2 || e == QLatin1String("CD2"))
            return recusa(QStringLiteral("Este cheque foi devolvido duas vezes."));
        if (e == QLatin1String("CP"))
            return recusa(QStringLiteral("Este cheque não está em depósito ou em custódia"));
        return permite(qtDevolucao > 0 ? QStringLiteral("CD2") : QStringLiteral("CD1"), true);
    case MovimentoCheque::RecebidoEmMaos:
        if (e == QLatin1String("CDC"))
            return recusa(QStringLiteral("Este cheque foi devolvido para o cliente."));
        return permite(QStringLiteral("RM"));
    case MovimentoCheque::RetiradaDeposito:
    case MovimentoCheque::RetiradaCustodia: {
        if (e == QLatin1String("CDC"))
            return recusa(QStringLiteral("Este cheque foi devolvido para o cliente."));
        const bool deposito = m == MovimentoCheque::RetiradaDeposito;
        if (e != (deposito ? QLatin1String("CDP") : QLatin1String("CC")))
            return recusa(deposito ? QStringLiteral("Este cheque não está em depósito.")
                                   : QStringLiteral("Este cheque não está em custódia."));
        return permite(QStringLiteral("CP"), true);
    }
    case MovimentoCheque::Conciliacao:
        return permite(e);
    case MovimentoCheque::DevolucaoCliente:
        if (e == QLatin1String("CDC"))
            return recusa(QStringLiteral("Este cheque já foi devolvido para o cliente."));
        return permite(QStringLiteral("CDC"));
    }
    return recusa(kSemEstado);
}

QString EstadoInicial(const QDate &vencimento, const QDate &hoje)
{
    return vencimento.isValid() && vencimento > hoje ? QStringLiteral("CP") : QStringLiteral("CA");
}

QString EstadosPermitidos(MovimentoCheque m)
{
    static const QStringList todos{QStringLiteral("CA"),  QStringLiteral("CP"),  QStringLiteral("CC"),
                                   QStringLiteral("CDP"), QStringLiteral("CD1"), QStringLiteral("CD2"),
                                   QStringLiteral("RM"),  QStringLiteral("PF"),  QStringLiteral("CDC"),
                                   QStringLiteral("RDP")};
    QStringList sim;
    for (const QString &e : todos)
        if (ProximoEstado(m, e, e == QLatin1String("CD1") ? 1 : 0).permitido)
            sim << QLatin1Char('\'') + e + QLatin1Char('\'');
    return sim.join(QLatin1Char(','));
}

void LancaPortadorCheque(qint64 codrec, Portador portador, qint64 codigo, const QString &historico, QSqlDatabase db)
{
    // The column comes from this fixed list, never from outside.
    QString coluna;
    switch (portador) {
    case Portador::Funcionario:
        coluna = QStringLiteral("CodFunc");
        if (codigo == 0)
            codigo = Session::CodFuncionario.toLongLong();
        break;
    case Portador::Banco: coluna = QStringLiteral("CodBanco"); break;
    case Portador::Cliente: coluna = QStringLiteral("CodCli"); break;
    case Portador::Fornecedor: coluna = QStringLiteral("CodFornec"); break;
    }
    Db::exec(QStringLiteral("INSERT INTO portador (DtPorte, HrPorte, %1, Historico, CodUsuario, Usuario, CodRec)"
                            " VALUES (CURRENT_DATE, CURRENT_TIME, ?, ?, ?, ?, ?)")
                 .arg(Db::checkedName(coluna)),
             {codigo, historico, Session::CodUsuario.toInt(), Session::NomeUsuario, codrec}, db);
}

void LancaExtratoCheque(qint64 codrec, double valor, const QString &historico, QSqlDatabase db)
{
    Db::exec(QStringLiteral("INSERT INTO extratocheque (valor, codrec, historico, data, hora, codusuario, usuario)"
                            " VALUES (?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?, ?)"),
             {valor, codrec, historico, Session::CodUsuario.toInt(), Session::NomeUsuario}, db);
}

QString MoveCheque(qint64 codrec, MovimentoCheque m, const DadosMovimento &d, QSqlDatabase db)
{
    Db::Transaction t(db);
    // Read again under a lock: a second workstation moving the same cheque
    // waits here and then sees the state this move leaves.
    // Only the cheque's row is locked: the kind is read apart, so two moves
    // of different cheques of one kind never wait on each other.
    const auto linha = Db::first(
        QStringLiteral("SELECT StatusCH, IFNULL(QtDevolucao, 0), vlliq, dtquitacao, IFNULL(TransfFornec, 'N'),"
                       " IFNULL(Custodiado, 'N'), moeda, CodDeposito, CodCustodia"
                       " FROM contasreceber WHERE codrec = ? FOR UPDATE"),
        {codrec}, db);
    if (!linha)
        throw Recusa(QStringLiteral("Lançamento %1 não encontrado.").arg(codrec));
    const QString estado = linha->value(0).toString().trimmed();
    const bool tipoCheque = Db::scalar(QStringLiteral("SELECT tipo FROM cadmoeda WHERE codmoeda = ?"), {linha->value(6)}, db)
                                .toString()
                                .trimmed()
                            == QLatin1String("CH");
    const bool vaiAoBanco = m == MovimentoCheque::Deposito || m == MovimentoCheque::Custodia
                            || m == MovimentoCheque::PagamentoFornecedor;
    if ((vaiAoBanco || m == MovimentoCheque::Conciliacao) && !tipoCheque)
        throw Recusa(QStringLiteral("O lançamento %1 não é um cheque.").arg(codrec));
    if (vaiAoBanco
        && (linha->value(4).toString() == QLatin1String("S") || linha->value(5).toString() == QLatin1String("S")))
        throw Recusa(QStringLiteral("O cheque do lançamento %1 já foi repassado.").arg(codrec));
    if (m == MovimentoCheque::Conciliacao && !linha->value(3).isNull())
        throw Recusa(QStringLiteral("O cheque do lançamento %1 já está quitado.").arg(codrec));
    const DecisaoCheque dec = ProximoEstado(m, estado, linha->value(1).toInt());
    if (!dec.permitido)
        throw Recusa(dec.recusa);

    const double valor = d.valor.value_or(linha->value(2).toDouble());
    const int caixa = Session::CodCaixa.toInt();
    const int usuario = Session::CodUsuario.toInt();
    QString set = QStringLiteral("StatusCH = ?");
    QVariantList v{dec.estado};
    const auto quita = [&] {
        set += QStringLiteral(", dtquitacao = CURRENT_DATE, codbanco = ?, codcaixa = ?, codusurbaixa = ?");
        v << caixa << caixa << usuario;
    };
    QString textoPortador;
    Portador portador = Portador::Funcionario;
    qint64 codigoPortador = 0;
    QString textoExtrato;
    switch (m) {
    case MovimentoCheque::Deposito:
    case MovimentoCheque::Custodia: {
        const bool dep = m == MovimentoCheque::Deposito;
        set += dep ? QStringLiteral(", CodDeposito = ?") : QStringLiteral(", CodCustodia = ?, Custodiado = 'S'");
        v << d.lote;
        if (d.quita)
            quita();
        portador = Portador::Banco;
        codigoPortador = d.codbanco;
        textoPortador = dep ? QStringLiteral("Cheque enviado para Depósito ref. Depósito: %1 dia ").arg(d.lote)
                            : QStringLiteral("Cheque enviado para Custódia ref. Custódia: %1 dia ").arg(d.lote);
        textoExtrato = (dep ? QStringLiteral("CHEQUE DEPOSITADO PARA O ") : QStringLiteral("CHEQUE CUSTODIADO PARA O "))
                       + d.nomeBanco;
        break;
    }
    case MovimentoCheque::DevolucaoBanco: {
        const int vez = dec.estado == QLatin1String("CD2") ? 2 : 1;
        set += QStringLiteral(", QtDevolucao = ?, DtDevolucao = CURRENT_DATE, dtquitacao = NULL,"
                              " UsuarioDevolucao = ?, CodUsuarioDevolucao = ?");
        v << vez << Session::NomeUsuario << usuario;
        textoPortador = QStringLiteral("Cheque devolvido pela %1ª vez.  dia ").arg(vez);
        textoExtrato = QStringLiteral("CHEQUE DEVOLVIDO PELA %1ª VEZ").arg(vez);
        break;
    }
    case MovimentoCheque::RecebidoEmMaos: {
        const ParametrosTill p = LeParametrosTill(db);
        set += QStringLiteral(", moeda = ?, codconta = ?, historico = ?");
        v << p.moedadinheiro << p.contavendamerc << QStringLiteral("CHEQUE RECEBIDO EM MÃOS POR ") + Session::NomeUsuario;
        quita();
        textoPortador = QStringLiteral("Cheque recebido em mãos dia ");
        textoExtrato = QStringLiteral("CHEQUE PAGO EM MÃOS");
        break;
    }
    case MovimentoCheque::RetiradaDeposito:
    case MovimentoCheque::RetiradaCustodia: {
        const bool dep = m == MovimentoCheque::RetiradaDeposito;
        const qint64 lote = linha->value(dep ? 7 : 8).toLongLong();
        // Back in hand and not paid: open again (the batch number stays).
        set += dep ? QStringLiteral(", dtquitacao = NULL") : QStringLiteral(", dtquitacao = NULL, Custodiado = 'N'");
        Db::exec(dep ? QStringLiteral("DELETE FROM depositoitens WHERE CodRec = ?")
                     : QStringLiteral("DELETE FROM custodiaitens WHERE CodRec = ?"),
                 {codrec}, db);
        textoPortador = dep ? QStringLiteral("Cheque retirado de Depósito: %1 dia ").arg(lote)
                            : QStringLiteral("Cheque retirado da Custódia: %1 dia ").arg(lote);
        textoExtrato = dep ? QStringLiteral("CHEQUE RETIRADO DO DEPÓSITO: %1").arg(lote)
                           : QStringLiteral("CHEQUE RETIRADO DA CUSTODIA: %1").arg(lote);
        break;
    }
    case MovimentoCheque::Conciliacao:
        quita();
        textoPortador = QStringLiteral(" Conciliação de Cheques dia ");
        break;
    case MovimentoCheque::DevolucaoCliente:
        set += QStringLiteral(", dtquitacao = CURRENT_DATE");
        portador = Portador::Cliente;
        codigoPortador = d.codcli;
        textoPortador = d.historico + QStringLiteral(" - ");
        textoExtrato = QStringLiteral("CHEQUE ENTREGUE AO CLIENTE ") + d.nomeCliente + QStringLiteral(" POR ")
                       + Session::NomeUsuario;
        break;
    case MovimentoCheque::PagamentoFornecedor:
        set += QStringLiteral(", TransfFornec = 'S'");
        if (d.quitaPagFornec) {
            set += QStringLiteral(", dtquitacao = CURRENT_DATE, codusurbaixa = ?");
            v << usuario;
        }
        portador = Portador::Fornecedor;
        codigoPortador = d.codfornec;
        textoPortador = QStringLiteral("Pagamento a Fornecedor ref. Lançamento: %1 dia ").arg(d.coddebito);
        textoExtrato = QStringLiteral("PAGAMENTO DO FORNECEDOR ") + d.nomeFornecedor;
        break;
    }
    v << codrec;
    Db::exec(QStringLiteral("UPDATE contasreceber SET ") + set + QStringLiteral(" WHERE codrec = ?"), v, db);
    LancaPortadorCheque(codrec, portador, codigoPortador, TextoPortador(textoPortador), db);
    if (!textoExtrato.isEmpty())
        LancaExtratoCheque(codrec, valor, textoExtrato, db);
    t.commit();
    return dec.estado;
}

QString ParametroCheque(const QString &coluna, QSqlDatabase db)
{
    static const QStringList colunas{QStringLiteral("BaixaCHDeposito"), QStringLiteral("BaixaCHCustodia"),
                                     QStringLiteral("BaixaCHPagFornec")};
    if (!colunas.contains(coluna))
        throw std::invalid_argument("parâmetro de cheque desconhecido");
    const QString campo = QStringLiteral("SELECT %1 FROM cadparametos ").arg(Db::checkedName(coluna));
    std::optional<QSqlRecord> r;
    if (!Session::CodEmpresa.isEmpty())
        r = Db::first(campo + QStringLiteral("WHERE codempresa = ?"), {Session::CodEmpresa}, db);
    if (!r)
        r = Db::first(campo + QStringLiteral("ORDER BY codempresa LIMIT 1"), {}, db);
    return r ? r->value(0).toString().trimmed().toUpper() : QString();
}
