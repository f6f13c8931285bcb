#include "chavenfe.h"

#include "notaalteravel.h"
#include "notapedido.h"
#include "regrasnf.h"
#include "totaisnota.h"

#include "platform/db.h"
#include "platform/documentos.h"
#include "platform/paths.h"
#include "platform/routines.h"
#include "platform/settings.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QSysInfo>

#include <stdexcept>

QString DigitoChaveNFe(const QString &chave)
{
    const QString digito = DigitoChaveAcesso(chave);
    return digito.isEmpty() ? QStringLiteral("X") : digito;
}

static bool SoDigitos(const QString &s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

QString DocumentoChaveNFe(const QString &cnpj)
{
    QString doc = cnpj.trimmed().toUpper();
    doc.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    if (doc.size() == 11 && SoDigitos(doc))
        return doc.rightJustified(14, QLatin1Char('0'));
    return doc;
}

// A CNPJ of the key: 12 digits or capital letters, then 2 check digits.
static bool CNPJDaChave(const QString &doc)
{
    if (doc.size() != 14 || !SoDigitos(doc.right(2)))
        return false;
    for (const QChar c : doc.left(12))
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return false;
    return true;
}

QString FaltaNaChaveNFe(const CamposChaveNFe &c)
{
    QStringList falta;
    const QString uf = c.codUF.trimmed();
    if (uf.isEmpty() || uf == QLatin1String("0"))
        falta << QStringLiteral("falta o código da UF da empresa nos parâmetros da NF-e");
    else if (uf.size() != 2 || !SoDigitos(uf))
        falta << QStringLiteral("o código da UF da empresa (%1) não tem 2 dígitos").arg(uf);
    if (!c.emissao.isValid())
        falta << QStringLiteral("falta a data de emissão da nota");
    const QString doc = DocumentoChaveNFe(c.documento);
    if (doc.isEmpty())
        falta << QStringLiteral("falta o CNPJ da empresa");
    else if (!CNPJDaChave(doc))
        falta << QStringLiteral("o CNPJ da empresa (%1) não tem 14 caracteres (ou um CPF 11 dígitos)").arg(c.documento.trimmed());
    const QString modelo = c.modelo.trimmed();
    if (modelo.isEmpty())
        falta << QStringLiteral("falta o modelo do documento fiscal nos parâmetros da NF-e");
    else if (modelo.size() != 2 || !SoDigitos(modelo))
        falta << QStringLiteral("o modelo do documento fiscal (%1) não tem 2 dígitos").arg(modelo);
    const QString serie = c.serie.trimmed();
    if (serie.isEmpty())
        falta << QStringLiteral("falta a série da nota");
    else if (!SoDigitos(serie))
        falta << QStringLiteral("a série da nota (%1) não é um número").arg(serie);
    else if (ContaCaracteres(serie) > 3)
        falta << QStringLiteral("a série da nota (%1) tem mais de 3 dígitos").arg(serie);
    const QString numero = c.numnota.trimmed();
    if (numero.isEmpty() || (SoDigitos(numero) && numero.toLongLong() == 0))
        falta << QStringLiteral("falta o número da nota");
    else if (!SoDigitos(numero))
        falta << QStringLiteral("o número da nota (%1) não é um número").arg(numero);
    else if (ContaCaracteres(numero) > 9)
        falta << QStringLiteral("o número da nota (%1) tem mais de 9 dígitos").arg(numero);
    if (c.tipoEmissao.size() != 1 || !SoDigitos(c.tipoEmissao))
        falta << QStringLiteral("o tipo de emissão (%1) não é um dígito").arg(c.tipoEmissao);
    if (c.codigo < 0 || c.codigo > 99999999)
        falta << QStringLiteral("o código numérico (%1) não tem 8 dígitos").arg(c.codigo);
    return falta.join(QStringLiteral("; "));
}

QString MontaChaveNFe(const CamposChaveNFe &c)
{
    const QString falta = FaltaNaChaveNFe(c);
    if (!falta.isEmpty())
        throw std::runtime_error(
            (QStringLiteral("Não posso gerar a chave de acesso da NF-e: ") + falta + QLatin1Char('.')).toStdString());
    return c.codUF.trimmed() + c.emissao.toString(QStringLiteral("yyMM")) + DocumentoChaveNFe(c.documento)
        + c.modelo.trimmed() + c.serie.trimmed().rightJustified(3, QLatin1Char('0'))
        + c.numnota.trimmed().rightJustified(9, QLatin1Char('0')) + c.tipoEmissao
        + QString::number(c.codigo).rightJustified(8, QLatin1Char('0'));
}

qint64 SorteiaCodigoNFe(qint64 limite)
{
    constexpr qint64 kTeto = 99999999;
    return qint64(QRandomGenerator::global()->bounded(quint64(limite > 0 && limite <= kTeto ? limite : kTeto)));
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
    // A CPF issuer is padded to 14 by the key; only a missing number is refused here.
    const QString numero = LimpaDocumento(cnpj);
    if (numero.isEmpty() || numero.count(QLatin1Char('0')) == numero.size())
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
    return Db::emTransacao([&] {
        if (Db::first(QStringLiteral("SELECT 1 FROM nfsaidas WHERE ProtocoloNFe IS NOT NULL AND numtranssaida = ?"),
                      {numtranssaida}))
            return Resultado::Transmitida;
        // A number is queued once a series: another series' note of the same
        // number is another note.
        if (Db::first(QStringLiteral("SELECT 1 FROM nfsaidas JOIN notas_nfe ON nfsaidas.numnota = notas_nfe.numnota"
                                     " AND IFNULL(nfsaidas.serie, '') = notas_nfe.serie"
                                     " WHERE nfsaidas.numtranssaida = ?"),
                      {numtranssaida}))
            return Resultado::JaNaFila;
        try {
            Db::exec(QStringLiteral("INSERT INTO notas_nfe (numnota, serie, numtranssaida, estacao)"
                                    " SELECT numnota, IFNULL(serie, ''), numtranssaida, ? FROM nfsaidas"
                                    " WHERE numtranssaida = ?"),
                     {estacao, numtranssaida});
        } catch (const Db::Error &e) {
            // Another workstation queued the same number a moment ago.
            if (e.isDuplicateKey())
                return Resultado::JaNaFila;
            throw;
        }
        GeraChaveNFe(numtranssaida);
        // The note's products and value as the file will write them: the
        // queue's list then shows what the file carries, also for a note
        // stored before they were worked out this way.
        GravaTotaisNota(numtranssaida);
        return Resultado::Enfileirada;
    });
}

void GeraChaveNFe(qint64 numtranssaida)
{
    Db::emTransacao([&] {
        const auto nota = Db::first(QStringLiteral("SELECT numnota, serie, dtemissao, CodNumericoNFe FROM nfsaidas"
                                                   " WHERE numtranssaida = ? FOR UPDATE"),
                                    {numtranssaida});
        if (!nota || !nota->value(3).toString().isEmpty()) {
            // A key, once made, is never replaced.
            return;
        }
        // The parameters row is the lock that keeps two workstations from
        // drawing and keeping the same code at once.
        const auto par = LinhaParametrosNF(QStringLiteral("Num_Nfe, CodUFEmpresa, ModelDocFiscal"), Db::main(), true);
        if (!par)
            throw std::runtime_error("Os parâmetros do sistema não estão cadastrados.");
        const auto empresa = LinhaEmpresaNF(QStringLiteral("cnpj"));
        CamposChaveNFe campos;
        campos.codUF = par->value(2).isNull() ? QString() : par->value(2).toString();
        campos.emissao = nota->value(2).toDate();
        campos.documento = empresa ? empresa->value(1).toString() : QString();
        campos.modelo = par->value(3).toString();
        campos.serie = nota->value(1).toString();
        campos.numnota = nota->value(0).isNull() ? QString() : nota->value(0).toString();
        // Refused, naming what is missing (and, for the company's own settings,
        // where they are made), before anything is drawn or stored.
        const QString falta = FaltaParaChaveNFe(campos.codUF, campos.documento);
        if (!falta.isEmpty())
            throw std::runtime_error(falta.toStdString());
        MontaChaveNFe(campos);
        qint64 codigo = SorteiaCodigoNFe(par->value(1).toLongLong());
        Db::exec(QStringLiteral("UPDATE cadparametos SET Num_Nfe = ? WHERE codempresa = ?"), {codigo, par->value(0)});
        auto cNF = [&] { return QString::number(codigo).rightJustified(8, QLatin1Char('0')); };
        while (Db::first(QStringLiteral("SELECT 1 FROM nfsaidas WHERE CodNumericoNFe = ?"), {cNF()}))
            codigo = codigo >= 99999999 ? 0 : codigo + 1;
        campos.codigo = codigo;
        const QString chave = MontaChaveNFe(campos);
        const QString dv = DigitoChaveNFe(chave);
        Db::exec(QStringLiteral("UPDATE nfsaidas SET ChaveNFe = ?, DvNFe = ?, CodNumericoNFe = ? WHERE numtranssaida = ?"),
                 {chave, dv.toInt(), cNF(), numtranssaida});
    });
}

void Desenfileira(int numnota, const QString &serie, const QString &estacao)
{
    Db::exec(QStringLiteral("DELETE FROM notas_nfe WHERE numnota = ? AND serie = ? AND estacao = ?"),
             {numnota, serie.isNull() ? QStringLiteral("") : serie, estacao});
}

void Esvazia(const QString &estacao)
{
    Db::exec(QStringLiteral("DELETE FROM notas_nfe WHERE estacao = ?"), {estacao});
}

bool DefineFinalidade(qint64 numtranssaida, QChar finalidade)
{
    return Db::emTransacao([&] {
        if (Transmitida(numtranssaida))
            return false;
        TravaNotaParaAlterar(numtranssaida, {}, Db::main(), EnviadaQuando::ProtocoloPreenchido);
        Db::exec(QStringLiteral("UPDATE nfsaidas SET Finalidade = ? WHERE numtranssaida = ?"),
                 {QString(finalidade), numtranssaida});
        return true;
    });
}

bool DefineDescontoGlobal(qint64 numtranssaida, double desconto)
{
    return Db::emTransacao([&] {
        if (Transmitida(numtranssaida))
            return false;
        GravaTotaisNota(numtranssaida, desconto, QStringLiteral("Desconto Global"));
        return true;
    });
}

} // namespace FilaNFe
