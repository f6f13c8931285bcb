/*
 * Builds the access key of an NF-e and keeps the notas_nfe table, the queue of notes waiting for
 * the issuer. Queuing locks the note, refuses what cannot become an NF-e, inserts the row and then
 * makes the key, all in one transaction. A key is made by gathering the fields from the note and
 * the company's settings, checking them, joining them and working out the check digit. The numeric
 * code is drawn once and kept; until the note is sent, the rest of the key is rebuilt from the
 * current data. Where both are locked, the note's row is taken before the parameters row, an order
 * that new code has to keep to avoid deadlocks.
 */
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

// A CNPJ of the key: 12 digits or capital letters, then 2 check digits.
static bool CNPJDaChave(const QString &doc)
{
    // The last two characters must be digits even when the first twelve hold letters.
    if (doc.size() != 14 || !SoDigitos(doc.right(2)))
        return false;
    // The ranges are spelled out so that lower-case and accented letters, which QChar::isLetter()
    // would accept, are refused.
    for (const QChar c : doc.left(12))
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return false;
    return true;
}

QString FaltaNaChaveNFe(const CamposChaveNFe &c)
{
    // Problems are collected rather than stopping at the first, so the user sees the whole list in
    // one message, joined by "; ".
    QStringList falta;
    const QString uf = c.codUF.trimmed();
    // A state code of "0" counts as not filled in, and gets the same message as an empty one.
    if (uf.isEmpty() || uf == QLatin1String("0"))
        falta << QStringLiteral("falta o código da UF da empresa nos parâmetros da NF-e");
    else if (uf.size() != 2 || !SoDigitos(uf))
        falta << QStringLiteral("o código da UF da empresa (%1) não tem 2 dígitos").arg(uf);
    if (!c.emissao.isValid())
        falta << QStringLiteral("falta a data de emissão da nota");
    // The check runs on the document in the form the key carries, while the message shows it as it
    // was typed.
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
    // A number made only of zeros is reported as missing, since padding would otherwise turn "0"
    // into a well-formed "000000000".
    const QString numero = c.numnota.trimmed();
    if (numero.isEmpty() || (SoDigitos(numero) && numero.toLongLong() == 0))
        falta << QStringLiteral("falta o número da nota");
    else if (!SoDigitos(numero))
        falta << QStringLiteral("o número da nota (%1) não é um número").arg(numero);
    else if (ContaCaracteres(numero) > 9)
        falta << QStringLiteral("o número da nota (%1) tem mais de 9 dígitos").arg(numero);
    if (c.tipoEmissao.size() != 1 || !SoDigitos(c.tipoEmissao))
        falta << QStringLiteral("o tipo de emissão (%1) não é um dígito").arg(c.tipoEmissao);
    // Zero is a valid code, padded to "00000000"; the upper bound is the largest value that fits 8
    // digits.
    if (c.codigo < 0 || c.codigo > 99999999)
        falta << QStringLiteral("o código numérico (%1) não tem 8 dígitos").arg(c.codigo);
    return falta.join(QStringLiteral("; "));
}

QString MontaChaveNFe(const CamposChaveNFe &c)
{
    // rightJustified() pads but does not shorten, so a field that is too long would shift all
    // those after it; the check has to come before the joining.
    const QString falta = FaltaNaChaveNFe(c);
    if (!falta.isEmpty())
        throw std::runtime_error(
            (QStringLiteral("Não posso gerar a chave de acesso da NF-e: ") + falta + QLatin1Char('.')).toStdString());
    // The widths add up to 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8 = 43. Series "1" becomes "001", number
    // "1234" becomes "000001234" and code 57 becomes "00000057".
    return c.codUF.trimmed() + c.emissao.toString(QStringLiteral("yyMM")) + DocumentoChaveNFe(c.documento)
        + c.modelo.trimmed() + c.serie.trimmed().rightJustified(3, QLatin1Char('0'))
        + c.numnota.trimmed().rightJustified(9, QLatin1Char('0')) + c.tipoEmissao
        + QString::number(c.codigo).rightJustified(8, QLatin1Char('0'));
}

qint64 SorteiaCodigoNFe(qint64 limite)
{
    constexpr qint64 kTeto = 99999999;
    // bounded() leaves out its upper limit: 500 gives 0 to 499, and 1 can only give 0. A limit
    // that is zero, negative or above 99999999 falls back to the ceiling, which gives 0 to
    // 99999998.
    return qint64(QRandomGenerator::global()->bounded(quint64(limite > 0 && limite <= kTeto ? limite : kTeto)));
}

QString FaltaParaChaveNFe(const QString &codUF, const QString &cnpj)
{
    bool ok = false;
    // An empty or non-numeric code leaves ok false and is refused together with one out of range.
    const int uf = codUF.trimmed().toInt(&ok);
    // The IBGE codes of the states run from 11 (RO) to 53 (DF).
    if (!ok || uf < 11 || uf > 53)
        return QStringLiteral("O código da UF da empresa não está informado: preencha-o em Cadastros > Empresa >"
                              " Cadastro de Parâmetros, aba \"Parâmetros da NF-e\", \"Codigo da UF:\" (código do"
                              " IBGE, por exemplo 23 para o Ceará).");
    // A CPF issuer is padded to 14 by the key; only a missing number is refused here.
    const QString numero = LimpaDocumento(cnpj);
    // A document made only of zeros counts as missing: for fourteen zeros the count and the size
    // are both 14.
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
    // A setting that is present but empty counts as absent and gives the default.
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
    // A protocol that is NULL, empty or only spaces means not transmitted, and so does a note that
    // does not exist. The row is not locked, so the answer may be out of date by the time the
    // caller writes.
    return Db::first(QStringLiteral("SELECT 1 FROM nfsaidas WHERE ProtocoloNFe IS NOT NULL"
                                    " AND TRIM(ProtocoloNFe) <> '' AND numtranssaida = ?"),
                     {numtranssaida})
        .has_value();
}

Resultado Enfileira(qint64 numtranssaida, const QString &estacao)
{
    return Db::emTransacao([&] {
        // The note locked: a cancellation (CancelaNotaSaida, which takes the
        // note out of every queue) comes before or after, never between.
        const auto nota = Db::first(QStringLiteral("SELECT dtcancel, ProtocoloNFe, bloco, tipo, numnota, serie"
                                                   " FROM nfsaidas WHERE numtranssaida = ? FOR UPDATE"),
                                    {numtranssaida});
        if (!nota)
            throw RecusaNota(QStringLiteral("Esta nota não existe mais. Nada foi colocado na fila."));
        if (!nota->value(0).isNull())
            throw RecusaNota(QStringLiteral("Esta nota está cancelada: não vai para a NF-e. Nada foi colocado na fila."));
        // Here a protocol that is not NULL is enough, even an empty one, unlike in Transmitida(),
        // which asks for text in it. It is tested before the kind of note and the duplicate
        // number, so a note already sent gets this result and not a refusal.
        if (!nota->value(1).isNull())
            return Resultado::Transmitida;
        // A pad note is a paper document already, its figures as typed from
        // the pad; a service note is no invoice of goods: no NF-e is made of
        // either.
        switch (EspecieDaNota(nota->value(2), nota->value(3))) {
        case EspecieNota::Bloco:
            throw RecusaNota(QStringLiteral("Esta nota foi digitada de um bloco de notas (\"Digitação do Bloco Série D\"):"
                                            " não vai para a NF-e. Nada foi colocado na fila."));
        case EspecieNota::Servico:
            throw RecusaNota(QStringLiteral("Esta é uma nota de serviço (\"Gerador de Nota de Serviço\"): não vai para a"
                                            " NF-e. Nada foi colocado na fila."));
        case EspecieNota::NFe:
            break;
        }
        // One document is one NF-e: a note whose number and series (in any
        // spelling) another note holds waits until one of them is renumbered.
        if (const auto outra = OutraNotaDoDocumento(numtranssaida, nota->value(4), nota->value(5).toString()))
            throw RecusaNota(MensagemNotaDoDocumento(*outra).replace(QStringLiteral("Nada foi gravado."),
                                                                     QStringLiteral("Nada foi colocado na fila.")));
        // Asked twice: before the insert, and again after a duplicate key error to tell which of
        // two rows collided. It looks at the queues of all workstations.
        const auto naFila = [&] {
            return Db::first(QStringLiteral("SELECT 1 FROM notas_nfe WHERE numtranssaida = ?"), {numtranssaida}).has_value();
        };
        // A note already queued is left as it is: its row keeps its workstation and the key is not
        // made again here.
        if (naFila())
            return Resultado::JaNaFila;
        try {
            // Number and series are copied from the note by the statement itself, with a NULL
            // series stored as an empty text.
            Db::exec(QStringLiteral("INSERT INTO notas_nfe (numnota, serie, numtranssaida, estacao)"
                                    " SELECT numnota, IFNULL(serie, ''), numtranssaida, ? FROM nfsaidas"
                                    " WHERE numtranssaida = ?"),
                     {estacao, numtranssaida});
        } catch (const Db::Error &e) {
            // Only a duplicate key has a meaning here; other database errors go on to the caller.
            if (!e.isDuplicateKey())
                throw;
            // Another workstation queued this note a moment ago.
            if (naFila())
                return Resultado::JaNaFila;
            // A row queued for another note under this number and series.
            throw RecusaNota(QStringLiteral("Já está na fila da NF-e outra nota de número %1 e série %2: tire-a da fila"
                                            " (\"Excluir Nota\") antes. Nada foi colocado na fila.")
                                 .arg(nota->value(4).toString(), nota->value(5).toString()));
        }
        // The key comes after the insert but inside the same transaction, so when it cannot be
        // made the exception takes the queue row back as well.
        GeraChaveNFe(numtranssaida);
        return Resultado::Enfileirada;
    });
}

QString SqlNotasDaFila()
{
    // The inner joins leave out a note whose customer or CFOP has no row of its own. Items and
    // municipalities are tested with EXISTS rather than joined, so a note with five items is still
    // listed once.
    return QStringLiteral(" FROM notas_nfe q JOIN nfsaidas n ON n.numtranssaida = q.numtranssaida"
                          " JOIN cadcliente c ON c.codcli = n.codcli JOIN cadcfop f ON f.cfop = n.cfop"
                          " WHERE q.estacao = ? AND n.dtcancel IS NULL AND ")
        + SqlEspecieNota(QStringLiteral("n"), EspecieNota::NFe)
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM u_nfe_municipios m WHERE m.uf = c.uf)"
                         " AND EXISTS (SELECT 1 FROM nfsaidasitens i WHERE i.numtranssaida = n.numtranssaida)");
}

namespace {

// The fields of a note's key as the note and its issuer stand now: the
// note's number, series and date, the state code and model of the
// company's parameters (`par`: codempresa, Num_Nfe, CodUFEmpresa,
// ModelDocFiscal) and its CNPJ. Refused (std::runtime_error), naming what
// is missing and where the company's own settings are made, when the key
// would not have its 44 characters.
CamposChaveNFe CamposDaChave(const QSqlRecord &nota, const QSqlRecord &par)
{
    // The record has a column ahead of the one asked for, so cnpj is at index 1, just as Num_Nfe
    // is at index 1 of par.
    const auto empresa = LinhaEmpresaNF(QStringLiteral("cnpj"));
    CamposChaveNFe campos;
    campos.codUF = par.value(2).isNull() ? QString() : par.value(2).toString();
    campos.emissao = nota.value(QStringLiteral("dtemissao")).toDate();
    campos.documento = empresa ? empresa->value(1).toString() : QString();
    campos.modelo = par.value(3).toString();
    campos.serie = nota.value(QStringLiteral("serie")).toString();
    campos.numnota = nota.value(QStringLiteral("numnota")).isNull() ? QString() : nota.value(QStringLiteral("numnota")).toString();
    // Runs before the general check because its messages name the screen and the field where the
    // setting is made.
    const QString falta = FaltaParaChaveNFe(campos.codUF, campos.documento);
    if (!falta.isEmpty())
        throw std::runtime_error(falta.toStdString());
    // Called only for the exception it throws on a bad field; the text is dropped. The numeric
    // code is still 0 here, which is in range, so it cannot cause a refusal.
    MontaChaveNFe(campos);
    return campos;
}

std::optional<QSqlRecord> NotaDaChave(qint64 numtranssaida)
{
    // FOR UPDATE holds the note until the transaction ends, so the callers have to be inside one.
    // ChaveSegueNota reads numnota and serie by position, so they must stay the first two columns.
    return Db::first(QStringLiteral("SELECT numnota, serie, dtemissao, CodNumericoNFe, ChaveNFe, DvNFe, ProtocoloNFe"
                                    " FROM nfsaidas WHERE numtranssaida = ? FOR UPDATE"),
                     {numtranssaida});
}

QSqlRecord ParametrosDaChave(bool bloqueia)
{
    // The lock is asked for only when a code is about to be drawn; rebuilding a key keeps its code
    // and just reads the settings.
    const auto par = LinhaParametrosNF(QStringLiteral("Num_Nfe, CodUFEmpresa, ModelDocFiscal"), Db::main(), bloqueia);
    if (!par)
        throw std::runtime_error("Os parâmetros do sistema não estão cadastrados.");
    return *par;
}

// Makes the key of a note that has one follow what it is made of, keeping
// its numeric code: a note renumbered, re-dated or moved to another series,
// or a company whose CNPJ, state code or model changed, before the note was
// sent. A sent note keeps the key it was sent with.
void SegueANota(qint64 numtranssaida, const QSqlRecord &nota)
{
    if (NotaEnviada(nota.value(QStringLiteral("ProtocoloNFe")), EnviadaQuando::ProtocoloPreenchido))
        return;
    CamposChaveNFe campos;
    try {
        campos = CamposDaChave(nota, ParametrosDaChave(false));
        // The code is stored as padded text: "00000057" is read as 57 and MontaChaveNFe pads it
        // again to the same eight characters.
        campos.codigo = nota.value(QStringLiteral("CodNumericoNFe")).toString().trimmed().toLongLong();
        const QString chave = MontaChaveNFe(campos);
        const QString dv = DigitoChaveNFe(chave);
        // Nothing is written when both key and check digit already match; a NULL check digit
        // counts as a difference and is filled in.
        if (chave == nota.value(QStringLiteral("ChaveNFe")).toString()
            && !nota.value(QStringLiteral("DvNFe")).isNull() && dv == nota.value(QStringLiteral("DvNFe")).toString())
            return;
        Db::exec(QStringLiteral("UPDATE nfsaidas SET ChaveNFe = ?, DvNFe = ? WHERE numtranssaida = ?"),
                 {chave, dv.toInt(), numtranssaida});
    } catch (const std::runtime_error &e) {
        // What went wrong with the fields or the settings is turned into a refusal that names the
        // note, which matters when a whole queue is being gone through.
        throw RecusaNota(QStringLiteral("A nota %1 (série %2) já tem a chave de acesso da NF-e, que segue o seu"
                                        " número, a série e a data. %3 Nada foi gravado.")
                             .arg(nota.value(QStringLiteral("numnota")).toString(),
                                  nota.value(QStringLiteral("serie")).toString(), QString::fromStdString(e.what())));
    }
}

} // namespace

void GeraChaveNFe(qint64 numtranssaida)
{
    Db::emTransacao([&] {
        const auto nota = NotaDaChave(numtranssaida);
        // A note that does not exist is passed over without an error.
        if (!nota)
            return;
        if (!nota->value(QStringLiteral("CodNumericoNFe")).toString().isEmpty()) {
            // A key once made keeps its numeric code, and follows the note.
            SegueANota(numtranssaida, *nota);
            return;
        }
        // The parameters row is the lock that keeps two workstations from
        // drawing and keeping the same code at once. Refused, naming what is
        // missing, before anything is drawn or stored.
        const QSqlRecord par = ParametrosDaChave(true);
        // The fields are checked before the draw, so a missing setting leaves Num_Nfe as it was.
        CamposChaveNFe campos = CamposDaChave(*nota, par);
        // Num_Nfe serves as the limit of the draw, and the number drawn becomes the next limit.
        // With 500 stored, the draw may give 320, and the one after it stays below 320; once 0 is
        // stored, the full range is open again.
        qint64 codigo = SorteiaCodigoNFe(par.value(1).toLongLong());
        Db::exec(QStringLiteral("UPDATE cadparametos SET Num_Nfe = ? WHERE codempresa = ?"), {codigo, par.value(0)});
        // Captures codigo by reference, so each call gives the text of its current value, in the
        // padded form the column holds.
        auto cNF = [&] { return QString::number(codigo).rightJustified(8, QLatin1Char('0')); };
        // Steps up to the first code that no note has, going from 99999999 back to 0. If 57 and 58
        // are taken, 59 is used; Num_Nfe keeps the 57 that was drawn.
        while (Db::first(QStringLiteral("SELECT 1 FROM nfsaidas WHERE CodNumericoNFe = ?"), {cNF()}))
            codigo = codigo >= 99999999 ? 0 : codigo + 1;
        campos.codigo = codigo;
        const QString chave = MontaChaveNFe(campos);
        const QString dv = DigitoChaveNFe(chave);
        // The three columns are written together, because a filled CodNumericoNFe is what the
        // other methods take as proof that the note has a key.
        Db::exec(QStringLiteral("UPDATE nfsaidas SET ChaveNFe = ?, DvNFe = ?, CodNumericoNFe = ? WHERE numtranssaida = ?"),
                 {chave, dv.toInt(), cNF(), numtranssaida});
    });
}

void ChaveSegueNota(qint64 numtranssaida)
{
    Db::emTransacao([&] {
        const auto nota = NotaDaChave(numtranssaida);
        // A note without a code has no key to update and gets one from GeraChaveNFe; a note
        // already sent keeps its key and its queue row untouched.
        if (!nota || nota->value(QStringLiteral("CodNumericoNFe")).toString().isEmpty()
            || NotaEnviada(nota->value(QStringLiteral("ProtocoloNFe")), EnviadaQuando::ProtocoloPreenchido))
            return;
        SegueANota(numtranssaida, *nota);
        // The queue row carries the note's number and series too.
        try {
            // The NOT condition skips a row that already carries these values, and a note that is
            // not queued simply matches no row.
            Db::exec(QStringLiteral("UPDATE notas_nfe SET numnota = ?, serie = ? WHERE numtranssaida = ?"
                                    " AND NOT (numnota = ? AND serie = ?)"),
                     {nota->value(0), nota->value(1).toString(), numtranssaida, nota->value(0), nota->value(1).toString()});
        } catch (const Db::Error &e) {
            // The duplicate means that another note's row holds this number and series; the
            // exception also undoes the key just rewritten.
            if (!e.isDuplicateKey())
                throw;
            throw RecusaNota(QStringLiteral("Já está na fila da NF-e outra nota de número %1 e série %2: tire-a da fila"
                                            " (\"Excluir Nota\") antes. Nada foi gravado.")
                                 .arg(nota->value(0).toString(), nota->value(1).toString()));
        }
    });
}

void SegueFila(const QString &estacao)
{
    Db::emTransacao([&] {
        // One transaction covers the whole queue, so a refused note ends the pass for all of them.
        // The fixed order makes two passes lock their notes in the same sequence.
        for (const QSqlRecord &q : Db::rows(QStringLiteral("SELECT numtranssaida FROM notas_nfe WHERE estacao = ?"
                                                           " ORDER BY numtranssaida"),
                                            {estacao}))
            ChaveSegueNota(q.value(0).toLongLong());
    });
}

void Desenfileira(qint64 numtranssaida, const QString &estacao)
{
    // The workstation is part of the condition, so a row queued by another one stays; a note that
    // is not there is no error.
    Db::exec(QStringLiteral("DELETE FROM notas_nfe WHERE numtranssaida = ? AND estacao = ?"), {numtranssaida, estacao});
}

void Retira(qint64 numtranssaida, QSqlDatabase db)
{
    // Runs on the connection passed in, so that the removal is committed or undone together with
    // the caller's change to the note.
    Db::exec(QStringLiteral("DELETE FROM notas_nfe WHERE numtranssaida = ?"), {numtranssaida}, db);
}

void Esvazia(const QString &estacao)
{
    Db::exec(QStringLiteral("DELETE FROM notas_nfe WHERE estacao = ?"), {estacao});
}

bool DefineFinalidade(qint64 numtranssaida, QChar finalidade)
{
    return Db::emTransacao([&] {
        // Gives a plain false for a note known to be sent; the locking call after it covers one
        // sent in between, and answers with an exception instead. Callers have to handle both.
        if (Transmitida(numtranssaida))
            return false;
        TravaNotaParaAlterar(numtranssaida, {}, Db::main(), EnviadaQuando::ProtocoloPreenchido);
        // The character is stored as given, without a check against the accepted purposes. It is
        // not a field of the key, so the key needs no rebuilding.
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
        // The discount goes in together with the totals that depend on it. No amount is part of
        // the key, so ChaveSegueNota is not needed afterwards.
        GravaTotaisNota(numtranssaida, desconto, QStringLiteral("Desconto Global"));
        return true;
    });
}

} // namespace FilaNFe
