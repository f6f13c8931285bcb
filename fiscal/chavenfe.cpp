#include "chavenfe.h"

#include "platform/db.h"
#include "platform/paths.h"
#include "platform/routines.h"
#include "platform/settings.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QSysInfo>

#include <stdexcept>

QString DigitoChaveNFe(const QString &chave)
{
    int soma = 0;
    int peso = 2;
    for (int i = chave.size() - 1; i >= 0; --i) {
        const QChar c = chave.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("X");
        soma += (c.unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto <= 1 ? QStringLiteral("0") : QString::number(11 - resto);
}

QString MontaChaveNFe(const QString &codUF, const QDate &emissao, const QString &cnpj, const QString &modelo,
                      const QString &serie, const QString &numnota, qint64 codigo)
{
    QString doc = cnpj;
    doc.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    return codUF + emissao.toString(QStringLiteral("yyMM")) + doc + modelo + serie.rightJustified(3, QLatin1Char('0'))
        + numnota.rightJustified(9, QLatin1Char('0')) + QString::number(codigo).rightJustified(9, QLatin1Char('0'));
}

qint64 SorteiaCodigoNFe(qint64 limite)
{
    return qint64(QRandomGenerator::global()->bounded(quint64(limite > 0 ? limite : 999999999)));
}

QString FaltaParaChaveNFe(const QString &codUF, const QString &cnpj)
{
    bool ok = false;
    const int uf = codUF.trimmed().toInt(&ok);
    // The IBGE codes of the states run from 11 (RO) to 53 (DF).
    if (!ok || uf < 11 || uf > 53)
        return QStringLiteral("O código da UF da empresa não está informado: preencha-o em Cadastros > Empresa >"
                              " Cadastro de Parâmetros, aba \"Parâmetros da NF-e\", \"Codigo da UF:\" (código do"
                              " IBGE, por exemplo 23 para o Ceará).");
    QString numero = LimpaDocumento(cnpj);
    if (numero.size() != 14 || numero == QString(14, QLatin1Char('0')))
        return QStringLiteral("O CNPJ da empresa não está informado: preencha-o em Cadastros > Empresa >"
                              " Cadastro da Empresa, campo \"CNPJ\".");
    return {};
}

namespace FilaNFe {

static QString Ajuste(const char *chave, const QString &padrao)
{
    QSettings ini(Settings::filePath(), QSettings::IniFormat);
    const QString v = ini.value(QLatin1String(chave)).toString();
    return v.isEmpty() ? padrao : v;
}

QString Estacao()
{
    return Ajuste("nfe/estacao", QSysInfo::machineHostName());
}

QString Emissor()
{
    return Ajuste("nfe/emissor", PastaPrograma() + QStringLiteral("/DavuzavIVu2.exe"));
}

static bool Transmitida(qint64 numtranssaida)
{
    return Db::first(QStringLiteral("SELECT 1 FROM nfsaidas WHERE ProtocoloNFe IS NOT NULL"
                                    " AND TRIM(ProtocoloNFe) <> '' AND numtranssaida = ?"),
                     {numtranssaida})
        .has_value();
}

Resultado Enfileira(qint64 numtranssaida, const QString &estacao)
{
    Db::Transaction t;
    if (Db::first(QStringLiteral("SELECT 1 FROM nfsaidas WHERE ProtocoloNFe IS NOT NULL AND numtranssaida = ?"),
                  {numtranssaida}))
        return Resultado::Transmitida;
    if (Db::first(QStringLiteral("SELECT 1 FROM nfsaidas JOIN notas_nfe ON nfsaidas.numnota = notas_nfe.numnota"
                                 " WHERE nfsaidas.numtranssaida = ?"),
                  {numtranssaida}))
        return Resultado::JaNaFila;
    try {
        Db::exec(QStringLiteral("INSERT INTO notas_nfe (numnota, numtranssaida, estacao)"
                                " SELECT numnota, numtranssaida, ? FROM nfsaidas WHERE numtranssaida = ?"),
                 {estacao, numtranssaida});
    } catch (const Db::Error &e) {
        // Another workstation queued the same number a moment ago.
        if (e.isDuplicateKey())
            return Resultado::JaNaFila;
        throw;
    }
    GeraChaveNFe(numtranssaida);
    t.commit();
    return Resultado::Enfileirada;
}

void GeraChaveNFe(qint64 numtranssaida)
{
    Db::Transaction t;
    const auto nota = Db::first(QStringLiteral("SELECT numnota, serie, dtemissao, CodNumericoNFe FROM nfsaidas"
                                               " WHERE numtranssaida = ? FOR UPDATE"),
                                {numtranssaida});
    if (!nota || !nota->value(3).toString().isEmpty()) {
        // A key, once made, is never replaced.
        t.commit();
        return;
    }
    // The parameters row is the lock that keeps two workstations from
    // drawing and keeping the same code at once.
    const auto par = Db::first(QStringLiteral("SELECT codempresa, Num_Nfe, CodUFEmpresa, ModelDocFiscal FROM cadparametos"
                                              " ORDER BY codempresa LIMIT 1 FOR UPDATE"));
    if (!par)
        throw std::runtime_error("Os parâmetros do sistema não estão cadastrados.");
    qint64 codigo = SorteiaCodigoNFe(par->value(1).toLongLong());
    Db::exec(QStringLiteral("UPDATE cadparametos SET Num_Nfe = ? WHERE codempresa = ?"), {codigo, par->value(0)});
    auto cNF = [&] { return QString::number(codigo).rightJustified(9, QLatin1Char('0')); };
    while (Db::first(QStringLiteral("SELECT 1 FROM nfsaidas WHERE CodNumericoNFe = ?"), {cNF()}))
        ++codigo;
    const QString cnpj = Db::scalar(QStringLiteral("SELECT cnpj FROM cadempresa ORDER BY codempresa LIMIT 1")).toString();
    // A key made of an unset state or company number is refused by every
    // authority: say which setting is missing and where it is made.
    const QString falta = FaltaParaChaveNFe(par->value(2).toString(), cnpj);
    if (!falta.isEmpty())
        throw std::runtime_error(falta.toStdString());
    const QString chave = MontaChaveNFe(par->value(2).toString(), nota->value(2).toDate(), cnpj, par->value(3).toString(),
                                        nota->value(1).toString(), nota->value(0).toString(), codigo);
    const QString dv = DigitoChaveNFe(chave);
    if (dv == QLatin1String("X"))
        throw std::runtime_error(QStringLiteral("A chave de acesso %1 tem caracteres que não são números: confira o CNPJ"
                                                " da empresa e os parâmetros da NF-e.")
                                     .arg(chave)
                                     .toStdString());
    Db::exec(QStringLiteral("UPDATE nfsaidas SET ChaveNFe = ?, DvNFe = ?, CodNumericoNFe = ? WHERE numtranssaida = ?"),
             {chave, dv.toInt(), cNF(), numtranssaida});
    t.commit();
}

void Desenfileira(int numnota, const QString &estacao)
{
    Db::exec(QStringLiteral("DELETE FROM notas_nfe WHERE numnota = ? AND estacao = ?"), {numnota, estacao});
}

void Esvazia(const QString &estacao)
{
    Db::exec(QStringLiteral("DELETE FROM notas_nfe WHERE estacao = ?"), {estacao});
}

bool DefineFinalidade(qint64 numtranssaida, QChar finalidade)
{
    if (Transmitida(numtranssaida))
        return false;
    Db::exec(QStringLiteral("UPDATE nfsaidas SET Finalidade = ? WHERE numtranssaida = ?"),
             {QString(finalidade), numtranssaida});
    return true;
}

bool DefineDescontoGlobal(qint64 numtranssaida, double desconto)
{
    if (Transmitida(numtranssaida))
        return false;
    Db::exec(QStringLiteral("UPDATE nfsaidas SET VlDesconto = ?, vlnota = (IFNULL(vlprod, 0) + IFNULL(vlsubstituicao, 0)"
                            " + IFNULL(VlFrete, 0) + IFNULL(VlSeguro, 0) + IFNULL(VlIPI, 0) + IFNULL(VlII, 0)) - ?"
                            " WHERE numtranssaida = ?"),
             {desconto, desconto, numtranssaida});
    return true;
}

} // namespace FilaNFe
