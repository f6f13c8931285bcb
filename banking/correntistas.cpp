/*
 * Finds and creates the account holders of cheques, matching them by CPF or CNPJ.
 * InformaClienteComoCorrentista does its work in one transaction: it reads the cheque's customer
 * under a lock, picks the document, reuses the holder CorrentistaComDocumento finds or inserts
 * one, and writes that code on the cheque line. DocumentoDeOutroCorrentista only reads, counting
 * the holders that already have a document.
 */
#include "correntistas.h"

#include "recusa.h"

#include "platform/routines.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

namespace {

// A column name cannot be a bound parameter, so the queries splice in one of these two literals;
// the document itself is bound.
QString coluna(DocumentoCorrentista doc)
{
    return doc == DocumentoCorrentista::Cpf ? QStringLiteral("cpf") : QStringLiteral("cnpj");
}

// A document is given when more than five of its places are digits or
// letters: a mask's bare dots and dashes are no document.
bool informado(const QString &documento)
{
    // "123.45" counts 5 and is refused, "123.456" counts 6 and passes.
    int n = 0;
    for (const QChar c : documento)
        if (c.isLetterOrNumber())
            ++n;
    return n > 5;
}

} // namespace

bool DocumentoDeOutroCorrentista(DocumentoCorrentista doc, const QString &texto, std::optional<qint64> exceto,
                                 QSqlDatabase db)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM cadcorrentista WHERE %1 = ?").arg(coluna(doc));
    QVariantList v{texto};
    // Without `exceto` every holder with the document counts; with it, a holder being edited does
    // not clash with itself.
    if (exceto) {
        sql += QStringLiteral(" AND codcor <> ?");
        v.append(*exceto);
    }
    return Db::scalar(sql, v, db).toInt() > 0;
}

std::optional<qint64> CorrentistaComDocumento(DocumentoCorrentista doc, const QString &texto, QSqlDatabase db)
{
    // MIN picks the lowest code when several holders share the document, and yields a null when
    // none has it.
    const QVariant c = Db::scalar(
        QStringLiteral("SELECT MIN(codcor) FROM cadcorrentista WHERE %1 = ?").arg(coluna(doc)), {texto}, db);
    if (c.isNull())
        return std::nullopt;
    return c.toLongLong();
}

qint64 InformaClienteComoCorrentista(qint64 codrec, QSqlDatabase db)
{
    return Db::emTransacao(db, [&] {
        // The customer's row is locked so two workstations doing this for the
        // same customer at once make one holder, not two.
        const auto linha = Db::first(QStringLiteral("SELECT c.codcli, c.cliente, c.cpf, c.cnpj"
                                                    "  FROM contasreceber r JOIN cadmoeda m ON m.codmoeda = r.moeda"
                                                    "  JOIN cadcliente c ON c.codcli = r.codcli"
                                                    " WHERE r.codrec = ? AND m.tipo = 'CH' FOR UPDATE"),
                                     {codrec}, db);
        if (!linha)
            throw Recusa(QStringLiteral("Este lançamento não é um cheque."));
        const QString cpf = linha->value(QStringLiteral("cpf")).toString().trimmed();
        const QString cnpj = linha->value(QStringLiteral("cnpj")).toString().trimmed();
        DocumentoCorrentista doc = DocumentoCorrentista::Cpf;
        QString documento = cpf;
        // The CPF wins when both documents are filled in; the CNPJ is tried only when the CPF
        // fails the test.
        if (!informado(cpf)) {
            doc = DocumentoCorrentista::Cnpj;
            documento = cnpj;
        }
        // Both refusals come before the first write, so a throw leaves nothing to undo.
        if (!informado(documento))
            throw Recusa(QStringLiteral("Este cliente não tem CPF nem CNPJ cadastrado: informe o correntista do cheque "
                                        "em Dados do Cheque."));
        std::optional<qint64> codcor = CorrentistaComDocumento(doc, documento, db);
        if (!codcor) {
            const QString nome = CortaInteiro(RemoveAcentos(linha->value(QStringLiteral("cliente")).toString()).toUpper(), 80);
            codcor = Db::exec(QStringLiteral("INSERT INTO cadcorrentista (correntista, %1) VALUES (?, ?)").arg(coluna(doc)),
                              {nome, documento}, db)
                         .lastInsertId()
                         .toLongLong();
        }
        Db::exec(QStringLiteral("UPDATE contasreceber SET codcor = ? WHERE codrec = ?"), {*codcor, codrec}, db);
        return *codcor;
    });
}
