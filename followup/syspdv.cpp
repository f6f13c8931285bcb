/*
 * Exports tables as fixed-width text records. GravaArquivo takes the Definicao of the file asked
 * for, opens the output and has LeEmPaginas feed it rows; each row goes to a record function,
 * which joins the bytes made by Alfa, Numero, Data and corta. A value that does not fit is thrown
 * at once when a record function is called on its own, but gathered in a thread-local list while a
 * ColetaExcedidos is alive. One refused row stops the writing but not the reading, and the output
 * is concluded only when no row was refused.
 */
#include "syspdv.h"

#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>

#include <algorithm>
#include <limits>

namespace SysPDV {

namespace {

// While a file is written, the fields of the current row that do not fit
// are gathered here instead of refusing at the first one.
thread_local QStringList *t_excedidos = nullptr;

// A field's text in the code page. A character the page has in no form, no
// look-alike either (an emoji), would go out as "?": the row is refused,
// naming it, as a number that does not fit is.
QByteArray naPagina(const QString &texto)
{
    QString falta;
    QByteArray b = ParaWindows1252(texto, &falta);
    if (falta.isEmpty())
        return b;
    const QString problema = QStringLiteral("o caractere %1 em \"%2\", que o arquivo não comporta")
                                 .arg(NomeDoCaractere(falta), TextoDeArquivo(texto).trimmed());
    // With no list to gather into, the record function was called directly, and the first problem
    // ends it.
    if (!t_excedidos)
        throw std::runtime_error(QStringLiteral("O arquivo do SysPDV não leva %1.").arg(problema).toStdString());
    // The same text may be written to more than one field, so a problem already listed is not
    // repeated.
    if (!t_excedidos->contains(problema))
        *t_excedidos << problema;
    // While gathering, the bytes still go back so the rest of the row can be checked; GravaArquivo
    // drops the row because the list is no longer empty.
    return b;
}

// Cut to the width, not filled: the last field of a line that ends after it.
// In the files' form first (TextoDeArquivo), as every field of every file.
QByteArray corta(const QString &texto, int largura)
{
    // The cut comes before the conversion, so a character beyond the width cannot cause a refusal.
    return naPagina(CortaInteiro(TextoDeArquivo(texto), largura));
}

// Switches gathering on for its scope. The destructor puts back the earlier pointer even when an
// exception passes, so t_excedidos never points to a list that is gone; the list must outlive this
// object.
class ColetaExcedidos
{
public:
    explicit ColetaExcedidos(QStringList &destino) : m_anterior(t_excedidos) { t_excedidos = &destino; }
    ~ColetaExcedidos() { t_excedidos = m_anterior; }

private:
    // The list of an enclosing scope, or null when there was none.
    QStringList *m_anterior;
};

// How the rows of each file are named in a refusal.
QString nomeDoRegistro(Arquivo arquivo)
{
    switch (arquivo) {
    case Arquivo::Clientes: return QStringLiteral("Cliente");
    // Both files are read from cadprod, so a refusal names a product in either case.
    case Arquivo::Auxiliar:
    case Arquivo::Produto: return QStringLiteral("Produto");
    // The file's group holds the rows of cadsecao and its section those of caddepartamento. The
    // refusal uses the names of the tables' records, not those of the files.
    case Arquivo::Grupo: return QStringLiteral("Seção");
    case Arquivo::Secao: return QStringLiteral("Departamento");
    case Arquivo::Subgrupo: return QStringLiteral("Subseção");
    }
    return {};
}

// In the files' form first (composed): an accent typed apart from its letter
// goes with it.
QString sem(const Registro &r, const QString &campo)
{
    return RemoveAcentos(TextoDeArquivo(r.valor(campo).toString()));
}

// All that GravaArquivo needs to know about one file: where its rows come from and which function
// turns a row into bytes.
struct Definicao
{
    QString tabela;
    // Used for paging, so it must be numeric and unique.
    QString chave;
    // Must list every column the record function reads; a new field in a record needs its column
    // here too.
    QString colunas;
    // Empty for the whole table; otherwise it applies to both the count and the reading, so the
    // progress total matches.
    QString condicao;
    QByteArray (*registro)(const Registro &);
};

Definicao definicao(Arquivo arquivo)
{
    switch (arquivo) {
    case Arquivo::Clientes:
        return {QStringLiteral("cadcliente"), QStringLiteral("codcli"),
                QStringLiteral("codcli, cliente, cpf, cnpj, endereco, numero, bairro, cidade, uf, cep, tel1, limcred"), {},
                &RegistroCliente};
    case Arquivo::Auxiliar:
        // Leaves out products whose ean13 is NULL, empty or only blanks, as they would give a
        // record with no code.
        return {QStringLiteral("cadprod"), QStringLiteral("codprod"), QStringLiteral("codprod, ean13"),
                QStringLiteral("TRIM(IFNULL(ean13, '')) <> ''"), &RegistroAuxiliar};
    case Arquivo::Grupo:
        return {QStringLiteral("cadsecao"), QStringLiteral("codsecao"), QStringLiteral("coddepto, codsecao, secao"), {},
                &RegistroGrupo};
    case Arquivo::Produto:
        return {QStringLiteral("cadprod"), QStringLiteral("codprod"),
                QStringLiteral("codprod, descricao, codsecao, TributECF, PesoVariavel, punit, vlmenorpreco, estoqueminimo,"
                               " estoqueideal, codfornec, dtultcusto, und, pcusto, EnviaBalanca, perlucro, dtcadastro, peso"),
                {}, &RegistroProduto};
    case Arquivo::Secao:
        return {QStringLiteral("caddepartamento"), QStringLiteral("coddepto"), QStringLiteral("coddepto, departamento"),
                {}, &RegistroSecao};
    case Arquivo::Subgrupo:
        return {QStringLiteral("cadsubsecao"), QStringLiteral("CodSubSecao"),
                QStringLiteral("CodDepto, CodSecao, CodSubSecao, SubSecao"), {}, &RegistroSubgrupo};
    }
    return {};
}

} // namespace

QList<Arquivo> Arquivos()
{
    return {Arquivo::Clientes, Arquivo::Auxiliar, Arquivo::Grupo, Arquivo::Produto, Arquivo::Secao, Arquivo::Subgrupo};
}

QString NomeArquivo(Arquivo arquivo)
{
    switch (arquivo) {
    case Arquivo::Clientes: return QStringLiteral("SYSPCLI.TXT");
    case Arquivo::Auxiliar: return QStringLiteral("SYSPAUX.TXT");
    case Arquivo::Grupo: return QStringLiteral("SYSPGRP.TXT");
    case Arquivo::Produto: return QStringLiteral("SYSPPRO.TXT");
    case Arquivo::Secao: return QStringLiteral("SYSPSEC.TXT");
    case Arquivo::Subgrupo: return QStringLiteral("SYSPSBG.TXT");
    }
    return {};
}

QString PastaPadrao()
{
    return QStringLiteral("C:\\SYSPDV\\");
}

// toStdString gives UTF-8, which is what mensagem decodes; another encoding here would spoil the
// accents.
CampoExcedido::CampoExcedido(const QString &campo, const QString &valor, int largura)
    : std::runtime_error(QStringLiteral("O valor %1 do campo %2 não cabe nas %3 posições do arquivo do SysPDV.")
                             .arg(valor, campo)
                             .arg(largura)
                             .toStdString())
{
}

RegistrosRecusados::RegistrosRecusados(const QString &arquivo, const QStringList &linhas)
    : std::runtime_error(QStringLiteral("O arquivo %1 não foi gravado: estes valores não cabem nos campos do arquivo do"
                                        " SysPDV. Corrija-os e gere de novo.\n%2")
                             .arg(arquivo, linhas.join(QLatin1Char('\n')))
                             .toStdString()),
      m_linhas(linhas)
{
}

QByteArray Alfa(const QString &texto, int largura)
{
    // The width is counted in characters, which works because the code page uses one byte for
    // each.
    return naPagina(CampoFixo(texto, largura));
}

QByteArray Numero(double valor, const QString &mascara, const QString &campo)
{
    QString t = FormatFloat(mascara, valor);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // The mask's length is the field's width. Under "00", 7 gives "07" and passes, while 100 gives
    // "100", three characters against two, and is refused. Swapping the comma for a point does not
    // change the length.
    if (t.size() != mascara.size()) {
        if (!t_excedidos)
            throw CampoExcedido(campo, t, int(mascara.size()));
        const QString excedido =
            QStringLiteral("campo %1, valor %2 (%3 posições)").arg(campo, t).arg(mascara.size());
        // A value written in several fields is named once.
        if (!t_excedidos->contains(excedido))
            *t_excedidos << excedido;
        // Zeros hold the field's place so that the later fields of the row are still checked; a
        // row with this filler is never written.
        return QByteArray(mascara.size(), '0');
    }
    return t.toLatin1();
}

QByteArray Data(const QVariant &valor, const QString &formato)
{
    QDate d = valor.toDate();
    // NULL and unreadable dates share the same substitute: it comes out as "30121899" with
    // ddMMyyyy and "18991230" with yyyyMMdd, so the field keeps its eight positions.
    if (valor.isNull() || !d.isValid())
        d = QDate(1899, 12, 30);
    return d.toString(formato).toLatin1();
}

QByteArray RegistroCliente(const Registro &r)
{
    QString doc = LimpaDocumento(r.valor(QStringLiteral("cpf")).toString()).trimmed();
    // The cnpj is used only when the cleaned cpf is empty; a customer with both goes out with the
    // cpf.
    if (doc.isEmpty())
        doc = LimpaDocumento(r.valor(QStringLiteral("cnpj")).toString());
    QByteArray b;
    b += Numero(r.numero(QStringLiteral("codcli")), QStringLiteral("000000000000000"), QStringLiteral("codcli"));
    b += Alfa(sem(r, QStringLiteral("cliente")), 40);
    b += Alfa(doc, 14);
    // Street and number are joined before the cut, so "Rua A" and "10" give "Rua A, 10" filled to
    // 45, and in a long address it is the end, with the number, that is lost.
    b += Alfa(sem(r, QStringLiteral("endereco")) + QStringLiteral(", ") + r.valor(QStringLiteral("numero")).toString(), 45);
    b += Alfa(sem(r, QStringLiteral("bairro")), 15);
    b += Alfa(sem(r, QStringLiteral("cidade")), 20);
    b += Alfa(sem(r, QStringLiteral("uf")), 2);
    b += Alfa(LimpaDocumento(r.valor(QStringLiteral("cep")).toString()), 8);
    b += Alfa(LimpaDocumento(r.valor(QStringLiteral("tel1")).toString()), 12);
    b += Numero(r.numero(QStringLiteral("limcred")), QStringLiteral("0000000000.00"), QStringLiteral("limcred"));
    // Fixed fields that no column feeds. The widths must add up to the record:
    // 15+40+14+45+15+20+2+8+12+13+13+2 = 199.
    b += "0000000000.00";
    b += "00";
    return b;
}

QByteArray RegistroAuxiliar(const Registro &r)
{
    return Numero(r.numero(QStringLiteral("codprod")), QStringLiteral("00000000000000"), QStringLiteral("codprod"))
        + Alfa(r.valor(QStringLiteral("ean13")).toString().trimmed(), 20);
}

QByteArray RegistroProduto(const Registro &r)
{
    const QString m13 = QStringLiteral("0000000000.00");
    // The column name serves both to read the value and to name the field in a refusal, so the two
    // cannot drift apart.
    const auto n = [&r](const char *campo, const QString &mascara) {
        return Numero(r.numero(QLatin1String(campo)), mascara, QLatin1String(campo));
    };
    const QString descricao = r.valor(QStringLiteral("descricao")).toString().trimmed();
    const QVariant dtultcusto = r.valor(QStringLiteral("dtultcusto"));
    const QByteArray ultimoCusto = Data(dtultcusto, QStringLiteral("ddMMyyyy"));
    QByteArray b;
    b += n("codprod", QStringLiteral("00000000000000"));
    // The same description fills a long and a short field. Unlike the customer's texts it keeps
    // its accents, since it does not go through sem.
    b += Alfa(descricao, 45);
    b += Alfa(descricao, 20);
    // Two digits here against three in RegistroGrupo: section 100 can be written as a group, but a
    // product that belongs to it is refused.
    b += n("codsecao", QStringLiteral("00"));
    // The literals between the columns are fields too. Changing the length of one moves everything
    // after it, and the 416 bytes no longer hold.
    b += "N";
    b += Alfa(r.valor(QStringLiteral("TributECF")).toString(), 3);
    b += Alfa(r.valor(QStringLiteral("PesoVariavel")).toString(), 1);
    b += "00";
    b += "00.0000.0000.0000.00";
    b += n("punit", m13);
    b += n("vlmenorpreco", m13);
    b += "365";
    b += "N";
    b += "S";
    b += n("estoqueminimo", m13);
    b += n("estoqueideal", m13);
    b += n("codfornec", QStringLiteral("0000"));
    // The price pair appears three times in the record. A price too wide is still reported once,
    // as Numero skips a refusal already listed.
    b += n("punit", m13);
    b += n("vlmenorpreco", m13);
    b += n("punit", m13);
    b += n("vlmenorpreco", m13);
    b += "A";
    b += "P";
    b += "0000000000.00";
    // The same date as ultimoCusto, but here with the year first; the two forms must not be
    // swapped.
    b += Data(dtultcusto, QStringLiteral("yyyyMMdd"));
    b += "1";
    b += Alfa(r.valor(QStringLiteral("und")).toString(), 3);
    b += "N";
    b += n("pcusto", m13);
    b += "NNSON";
    b += Alfa(r.valor(QStringLiteral("EnviaBalanca")).toString(), 1);
    b += "N";
    // One margin fills three fields of seven positions, so a negative value refuses the product.
    b += n("perlucro", QStringLiteral("0000.00"));
    b += n("perlucro", QStringLiteral("0000.00"));
    b += n("perlucro", QStringLiteral("0000.00"));
    b += "A";
    b += Data(r.valor(QStringLiteral("dtcadastro")), QStringLiteral("ddMMyyyy"));
    b += QByteArray(8, ' ');
    b += ultimoCusto;
    b += ultimoCusto;
    b += ultimoCusto;
    b += "N";
    b += QByteArray(20, ' ');
    b += "000000.00";
    b += "000000.00";
    b += "000";
    b += "000";
    b += "0000000000.00";
    b += "000000.00";
    // Weight has three decimals, not two: 1.5 goes out as "00001.500", in both fields.
    b += n("peso", QStringLiteral("00000.000"));
    b += n("peso", QStringLiteral("00000.000"));
    return b;
}

QByteArray RegistroSecao(const Registro &r)
{
    return Numero(r.numero(QStringLiteral("coddepto")), QStringLiteral("00"), QStringLiteral("coddepto"))
        + Alfa(r.valor(QStringLiteral("departamento")).toString().trimmed(), 30);
}

QByteArray RegistroGrupo(const Registro &r)
{
    // Department 3, section 12 and the name BEBIDAS give "03012BEBIDAS". The name is the last
    // field and is not filled, so these lines vary in length.
    return Numero(r.numero(QStringLiteral("coddepto")), QStringLiteral("00"), QStringLiteral("coddepto"))
        + Numero(r.numero(QStringLiteral("codsecao")), QStringLiteral("000"), QStringLiteral("codsecao"))
        + corta(r.valor(QStringLiteral("secao")).toString(), 30);
}

QByteArray RegistroSubgrupo(const Registro &r)
{
    // The codes take eight positions: department 3, section 12 and subsection 4 give "03012004",
    // followed by the name.
    return Numero(r.numero(QStringLiteral("CodDepto")), QStringLiteral("00"), QStringLiteral("CodDepto"))
        + Numero(r.numero(QStringLiteral("CodSecao")), QStringLiteral("000"), QStringLiteral("CodSecao"))
        + Numero(r.numero(QStringLiteral("CodSubSecao")), QStringLiteral("000"), QStringLiteral("CodSubSecao"))
        + corta(r.valor(QStringLiteral("SubSecao")).toString(), 30);
}

QString ConferePasta(const QString &pastaWindows)
{
    const QString local = CaminhoLocal(pastaWindows);
    const QFileInfo info(local);
    // mkpath also succeeds when the folder is already there; a plain file with that name is ruled
    // out first.
    if ((info.exists() && !info.isDir()) || !QDir().mkpath(local))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(pastaWindows);
    // Creating a real file is the test of write access. QTemporaryFile picks a free name and
    // removes the file on leaving, so nothing stays behind.
    QTemporaryFile teste(QDir(local).filePath(QStringLiteral("teste-XXXXXX")));
    if (!teste.open())
        return QStringLiteral("A pasta %1 não pode ser gravada: %2").arg(pastaWindows, teste.errorString());
    return {};
}

void LeEmPaginas(const QString &tabela, const QString &chave, const QString &colunas, const QString &condicao,
                 int pagina, const std::function<void(const QSqlRecord &)> &cada)
{
    // Each page starts after the last key read instead of at an offset, so rows added or removed
    // meanwhile do not shift the pages. The key must be unique: equal keys split by a page end
    // would lose the rest. The brackets keep an OR in condicao from escaping the key test.
    const QString sql = QStringLiteral("SELECT %1, %2 AS chave_pagina FROM %3 WHERE %2 > ?%4 ORDER BY %2 LIMIT ?")
                            .arg(colunas, Db::checkedName(chave), Db::checkedName(tabela),
                                 condicao.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(condicao));
    // Starts below any usual key, so zero and negative codes are read too.
    QVariant ultima = QVariant::fromValue(std::numeric_limits<qint64>::min());
    for (;;) {
        QSqlQuery q = Db::exec(sql, {ultima, pagina});
        q.setForwardOnly(true);
        int lidas = 0;
        while (q.next()) {
            const QSqlRecord rec = q.record();
            // The alias gives the key a fixed name, whatever the column is called in colunas.
            ultima = rec.value(QStringLiteral("chave_pagina"));
            cada(rec);
            ++lidas;
        }
        // A short page is the last one. With pages of 1000, a table of 2000 rows takes a third,
        // empty read to end. pagina must be at least 1: with 0 no page would be short and the loop
        // would not stop.
        if (lidas < pagina)
            return;
    }
}

int GravaArquivo(Arquivo arquivo, const QString &pastaWindows, const ProgressoArquivo &progresso, int pagina)
{
    const Definicao d = definicao(arquivo);
    // Counted before reading and used for progress only; the reading does not stop at this number.
    const int total = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                                     .arg(Db::checkedName(d.tabela),
                                          d.condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + d.condicao))
                          .toInt();
    AvancaArquivo(progresso, 0, total);
    QString pasta = pastaWindows;
    if (!pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('\\');
    ArquivoTexto saida(pasta + NomeArquivo(arquivo));
    saida.abre();
    QIODevice *dev = saida.dispositivo();
    int feitos = 0;
    QStringList recusados;
    LeEmPaginas(d.tabela, d.chave, d.colunas, d.condicao, pagina, [&](const QSqlRecord &rec) {
        QStringList excedidos;
        QByteArray linha;
        {
            // The inner block limits gathering to the building of the record.
            ColetaExcedidos coleta(excedidos);
            linha = d.registro(Registro::de(rec)) + "\r\n";
        }
        if (!excedidos.isEmpty()) {
            recusados << QStringLiteral("%1 %2: %3")
                             .arg(nomeDoRegistro(arquivo), rec.value(QStringLiteral("chave_pagina")).toString(),
                                  excedidos.join(QStringLiteral("; ")));
            // Leaves only this row's callback; LeEmPaginas goes on with the next row.
            return;
        }
        // Once a row is refused the file will not be kept: the rest are
        // only read, to name every row to mend.
        if (!recusados.isEmpty())
            return;
        // A partial write counts as a failure too, as it would leave a broken record.
        if (dev->write(linha) != linha.size())
            throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                         .arg(pasta + NomeArquivo(arquivo), dev->errorString())
                                         .toStdString());
        // Progress moves once per pagina rows written. The total is raised to feitos if the table
        // grew after the count, so it never passes the end.
        if (++feitos % pagina == 0)
            AvancaArquivo(progresso, feitos, std::max(total, feitos));
    });
    // Thrown before conclui, so the refused output does not take the place of an earlier file.
    if (!recusados.isEmpty())
        throw RegistrosRecusados(NomeArquivo(arquivo), recusados);
    // Covers the remainder: with 2500 rows and pages of 1000, the loop reports 1000 and 2000, and
    // this call 2500.
    AvancaArquivo(progresso, feitos, std::max(total, feitos));
    saida.conclui();
    return feitos;
}

} // namespace SysPDV
