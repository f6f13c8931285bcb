/*
 * Makes the invoice of a staging order typed by hand, and fills such an order from a partner's
 * fixed-column text file. The typing path reads parameters, company and customer state first, then
 * in one transaction locks the order, gives its lines their CFOP and footwear substitution, and
 * passes header and lines to GravaNota. The import path parses and checks the whole text before it
 * opens its transaction, so a bad line stops it while the database is still untouched. Refusals
 * travel as RecusaNota exceptions, which leave a running transaction unfinished and nothing
 * written.
 */
#include "notadigitada.h"

#include "pedidodigitacao.h"
#include "totaisnota.h"
#include "platform/emtransacao.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"
#include "regrasnf.h"

#include <QFile>
#include <QSqlRecord>
#include <QStringDecoder>

#include <cmath>

// The texts stand in the order of TipoNotaDigitada, so the position in the list is the value of
// the enum. Adding or moving a type means changing the enum, this list and the column table of
// CFOPDoTipo together.
QStringList TiposNotaDigitada()
{
    return {QStringLiteral("Venda"),
            QStringLiteral("Remessa para Conserto"),
            QStringLiteral("Simples Remessa"),
            QStringLiteral("Garantia"),
            QStringLiteral("Bonificação"),
            QStringLiteral("Devolução de Compra"),
            QStringLiteral("Devolução de Conserto"),
            QStringLiteral("Devolução de Simples Remessa"),
            QStringLiteral("Devolução de Garantia"),
            QStringLiteral("Outras")};
}

// Uses the type as the row of a table of column names and the state as its column, then reads that
// one parameter.
QString CFOPDoTipo(TipoNotaDigitada tipo, bool dentroDoEstado, const QString &cfopDigitado, QSqlDatabase db)
{
    // The parameters' columns of each type, inside the state and outside.
    static const char *const colunas[][2] = {
        {"cfop_venda_dentro_estado", "cfop_venda_fora_estado"},
        {"CFOPConsertoDentro", "CFOPConsertoFora"},
        {"CFOPSimplesRemessaDentro", "CFOPSimplesRemessaFora"},
        {"CFOPGarantiaDentro", "CFOPGarantiaFora"},
        {"CFOPBonificacaoDentro", "CFOPBonificacaoFora"},
        {"CFOPDevInterno", "CFOPDevExterno"},
        {"CFOPDevConsertoDentro", "CFOPDevConsertoFora"},
        {"CFOPDevSimplesRemessaDentro", "CFOPDevSimplesRemessaFora"},
        {"CFOPDevGarantiaDentro", "CFOPDevGarantiaFora"},
    };
    // Outras is value 9 and the table has rows 0 to 8, so it has to leave before the indexing
    // below.
    if (tipo == TipoNotaDigitada::Outras)
        return cfopDigitado.trimmed();
    // Garantia (3) inside the state picks row 3, entry 0: CFOPGarantiaDentro. The name goes into
    // the SQL as text, so it must come from this table and not from typed input.
    const QString coluna = QLatin1String(colunas[int(tipo)][dentroDoEstado ? 0 : 1]);
    // The requested columns start at index 1 of the row that LinhaParametrosNF returns.
    const auto r = LinhaParametrosNF(coluna, db);
    // An unset column is no CFOP (not "0").
    return r && !r->value(1).isNull() ? r->value(1).toString().trimmed() : QString();
}

// With 'N', 5403 becomes 5102 and 6402 becomes 6102, while 5949 stays as it is. A product whose
// ProducPropria is empty or NULL keeps the note's code, because the test asks for exactly 'N'.
QString AjustaCFOPItem(const QString &cfopNota, const QString &producPropria)
{
    static const QStringList venda = {QStringLiteral("5102"), QStringLiteral("6102"), QStringLiteral("5403"),
                                      QStringLiteral("6402"), QStringLiteral("5101"), QStringLiteral("6101")};
    const QString c = cfopNota.trimmed();
    if (!venda.contains(c) || producPropria.trimmed() != QLatin1String("N"))
        return c;
    // The first digit tells a sale inside the state (5) from one to another state (6), and that
    // distinction has to survive the change.
    return c.startsWith(QLatin1Char('5')) ? QStringLiteral("5102") : QStringLiteral("6102");
}

// Starts from the defaults of RegraSTCalcados and replaces one at a time those whose column is
// filled. A stored 0 is a value and replaces the default; NULL does not.
RegraSTCalcados LeRegraSTCalcados(QSqlDatabase db)
{
    RegraSTCalcados r;
    const auto p = LinhaParametrosNF(QStringLiteral("UFSTCalcados, MargemSTCalcados, AliqSTCalcados"), db);
    if (p) {
        if (!p->value(1).isNull())
            r.uf = p->value(1).toString().trimmed();
        if (!p->value(2).isNull())
            r.margem = p->value(2).toDouble();
        if (!p->value(3).isNull())
            r.aliquota = p->value(3).toDouble();
    }
    return r;
}

// With vlliq 100, margin 55 and rate 17, the base is 155.00 and the value 26.35 - 17.00 = 9.35:
// the tax on the presumed resale price less the tax on the sale itself.
STItem CalculaSTCalcados(double vlliq, const QString &ufEmpresa, const QString &ufCliente, bool calcados, int crt,
                         double aliqNota, const QString &cst, const RegraSTCalcados &regra)
{
    STItem s;
    s.aliqICMS = aliqNota;
    s.cst = cst;
    // The early return leaves aplicada false and the amounts at 0, with the note's rate and the
    // product's CST already set above.
    if (!calcados || ufEmpresa.trimmed() != regra.uf || ufCliente.trimmed() != regra.uf)
        return s;
    s.aplicada = true;
    // Base and value to the centavo, as every tax a line carries.
    const qint64 base = Centavos(vlliq * (1 + regra.margem / 100));
    s.base = double(base) / 100.0;
    // Worked from the base already rounded, so that the value agrees with the base stored beside
    // it.
    s.valor = double(Centavos(s.base * (regra.aliquota / 100) - vlliq * (regra.aliquota / 100))) / 100.0;
    s.reducao = 0;
    s.margem = regra.margem;
    s.aliquota = regra.aliquota;
    // A zero here is what makes GeraNotaDigitada switch the line's own ICMS off for CRT 1; the
    // substitution rate itself stays in s.aliquota.
    s.aliqICMS = crt == 1 ? 0 : regra.aliquota;
    s.cst = QStringLiteral("10");
    return s;
}

// A typed 1202 under Outras is an entry and 5949 is not. Under another type the typed code is
// ignored, whatever it holds.
bool NotaDeEntrada(const NotaDigitada &n)
{
    return n.tipo == TipoNotaDigitada::Outras && n.cfopDigitado < 5000;
}

NotaGerada GeraNotaDigitada(const NotaDigitada &n, QSqlDatabase db)
{
    const ParametrosNF par = LeParametrosNF(db);
    const EmpresaNF emp = LeEmpresaNF(db);
    const int crt = emp.crt;
    const RegraSTCalcados regra = LeRegraSTCalcados(db);
    const QString ufCli =
        Db::scalar(QStringLiteral("SELECT uf FROM cadcliente WHERE codcli = ?"), {n.codcli}, db).toString().trimmed();
    // Entry is decided by the type and the typed number, whereas the observation further down goes
    // by n.cfop; a change to one test does not reach the other.
    const bool entrada = NotaDeEntrada(n);

    // The block can run again after a conflict with another writer, so the lists, the weight and
    // the header are declared inside it and start empty on each run.
    return Db::emTransacao(db, [&] {
        // The staging order is held while its note is made: a second save of the
        // same order waits here and then finds it invoiced.
        const auto ped = Db::first(QStringLiteral("SELECT numnota FROM pedido WHERE numped = ? FOR UPDATE"), {n.numped}, db);
        // A NULL numnota reads as 0 and means not yet invoiced.
        if (ped && ped->value(0).toInt() != 0)
            throw RecusaNota(QStringLiteral("Este pedido já foi faturado."));
        // The columns are read by position below, from 0 (codprod) to 11 (peso), so a new one
        // belongs at the end. The inner join leaves out a line whose product is not in cadprod.
        const QList<QSqlRecord> linhas = Db::rows(
            QStringLiteral("SELECT i.codprod, i.qt, i.punit, i.vlliq, p.und, p.percdebpiscofins, p.percofins, p.cst,"
                           " p.custocont, p.Calcados, p.ProducPropria, p.peso"
                           " FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod WHERE i.numped = ?"
                           " ORDER BY i.coditem"),
            {n.numped}, db);
        if (linhas.isEmpty())
            throw RecusaNota(QStringLiteral("Não há itens para se gerar a nota fiscal."));
        // An order brought in ("Importar pedido") may hold goods taken back
        // in exchange: they come in, and the note sells only what leaves.
        QList<QSqlRecord> vendidas;
        for (const QSqlRecord &l : linhas)
            if (!LinhaDeTroca(l.value(1).toDouble(), l.value(2).toDouble()))
                vendidas << l;
        if (vendidas.isEmpty())
            throw RecusaNota(QStringLiteral("Este pedido só tem itens de troca: não há mercadoria vendida para a nota."));

        QList<ItemNotaSaida> itens;
        double peso = 0;
        CabecalhoNotaSaida cab;
        for (const QSqlRecord &l : vendidas) {
            ItemNotaSaida i;
            i.codprod = l.value(0).toLongLong();
            i.qt = l.value(1).toDouble();
            i.preco = l.value(2).toDouble();
            i.und = l.value(4).toString();
            i.custoContabil = l.value(8).toDouble();
            i.cfop = AjustaCFOPItem(n.cfop, l.value(10).toString());
            // Each line's substitution and rate are its own: a footwear line
            // does not change the rate of the lines after it.
            const STItem st = CalculaSTCalcados(l.value(3).toDouble(), emp.uf, ufCli,
                                                l.value(9).toString().trimmed() == QLatin1String("S"), crt, n.aliquota,
                                                l.value(7).toString(), regra);
            i.cst = st.cst;
            // The ICMS flag follows the line's rate: above zero the line is taxed, at zero it is
            // not.
            i.impostos = CalculaImpostosItem(i.qt, i.preco, st.aliqICMS > 0, st.aliqICMS, l.value(5).toDouble(),
                                             l.value(6).toDouble());
            // The header takes the percentages of the last substituted line. They come from the
            // one rule read above, so the lines that have substitution agree on them.
            if (st.aplicada) {
                i.bsST = st.base;
                i.vlST = st.valor;
                i.reducST = st.reducao;
                i.adicionalST = st.margem;
                i.aliqST = st.aliquota;
                cab.reducST = st.reducao;
                cab.adicionalST = st.margem;
                cab.aliqST = st.aliquota;
            }
            peso += i.qt * l.value(11).toDouble();
            itens << i;
        }

        cab.codcli = n.codcli;
        cab.cfop = n.cfop;
        cab.numped = n.numped;
        cab.especie = par.especie;
        // An entry note carries no fixed observation.
        cab.obs = n.cfop.toInt() > 5000 ? par.obsFixa : QString();
        cab.peso = peso;
        cab.entrada = entrada;
        const NotaGerada nota = GravaNota(par.codempresa, cab, itens, db);
        // A note whose ICMS adds up below zero shows it positive.
        Db::exec(QStringLiteral("UPDATE nfsaidas SET vlicms = -vlicms WHERE numtranssaida = ? AND vlicms < 0"),
                 {nota.numtranssaida}, db);
        // This number is what the check at the top of the transaction finds when the same order is
        // saved again.
        Db::exec(QStringLiteral("UPDATE pedido SET emissaonf = CURRENT_DATE, numnota = ? WHERE numped = ?"),
                 {nota.numnota, n.numped}, db);
        return nota;
    });
}

static bool LeNumero(const QString &campo, double *valor)
{
    bool ok = false;
    *valor = campo.trimmed().toDouble(&ok);
    return ok && std::isfinite(*valor);
}

// Each line is read twice: first as plain numbers, to check the layout, then as text against the
// note's rules on decimals and totals. The first bad line throws, so the caller gets the complete
// list or none; a text of blank lines gives an empty list.
QList<LinhaPelvok> LeArquivoPelvok(const QString &texto)
{
    QList<LinhaPelvok> linhas;
    // Blank pieces are kept here and skipped in the loop, so that k + 1 remains the line number a
    // person sees in the file.
    const QStringList brutas = texto.split(QLatin1Char('\n'));
    for (int k = 0; k < brutas.size(); ++k) {
        QString s = brutas.at(k);
        // Files with Windows line ends leave a carriage return here, which would otherwise count
        // towards the line's length.
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
        if (s.trimmed().isEmpty())
            continue;
        LinhaPelvok l;
        l.linha = k + 1;
        l.codigo = s.left(11).trimmed();
        // Positions count from 0: code 0-10, quantity 11-20, price 22-31, total 33-42. Characters
        // 21 and 32 are separators and are not read. A length of 34 is the least that reaches the
        // first character of the total.
        const bool ok = s.size() >= 34 && !l.codigo.isEmpty() && LeNumero(s.mid(11, 10), &l.qt)
                        && LeNumero(s.mid(22, 10), &l.punit) && LeNumero(s.mid(33, 10), &l.vlliq);
        if (!ok)
            throw RecusaNota(QStringLiteral("A linha %1 do arquivo não está no formato esperado."
                                            " Nenhum item foi importado.")
                                 .arg(l.linha));
        if (l.qt < 0)
            throw RecusaNota(QStringLiteral("A linha %1 do arquivo tem quantidade negativa. Nenhum item foi importado.")
                                 .arg(l.linha));
        // Each line is read as the note's boxes read a typed one: its
        // quantity and price at the decimals the note carries, its total at
        // the centavo and exactly what they multiply out to, nothing below
        // zero. The partner's figures are never taken on trust.
        const QString qt = TrechoInteiro(s, 11, 10).trimmed(), preco = TrechoInteiro(s, 22, 10).trimmed(),
                      total = TrechoInteiro(s, 33, 10).trimmed();
        if (const QString recusa = RecusaDoItemNaNota(qt, preco); !recusa.isEmpty())
            throw RecusaNota(QStringLiteral("A linha %1 do arquivo tem %2. Nenhum item foi importado.").arg(l.linha).arg(recusa));
        // The file writes a decimal point and the money reader is given a comma: "12.50" goes in
        // as "12,50".
        const LeituraNumero vt = LeNumero(QString(total).replace(QLatin1Char('.'), QLatin1Char(',')), QStringLiteral("Vl. Total"),
                                          RegraNumero::dinheiro());
        if (!vt.ok)
            throw RecusaNota(QStringLiteral("A linha %1 do arquivo tem o total %2, que a nota não leva: um valor de 0,00 em"
                                            " diante, com até 2 casas decimais. Nenhum item foi importado.")
                                 .arg(l.linha)
                                 .arg(total));
        // Both sides are whole centavos, so the comparison is exact and has no tolerance: 3 x 3.33
        // gives 999, and a total of 10.00 (1000) is refused.
        const qint64 produtos = ProdutosDoItem(l.qt, l.punit);
        if (vt.unidades != produtos)
            throw RecusaNota(QStringLiteral("A linha %1 do arquivo tem o total %2, mas a quantidade %3 x o preço %4 dá %5."
                                            " Nenhum item foi importado.")
                                 .arg(l.linha)
                                 .arg(total, qt, preco, FormatarCentavos(produtos)));
        l.vlliq = double(vt.unidades) / 100.0;
        linhas << l;
    }
    return linhas;
}

// Order matters here: read, parse, commit, and only then delete, so that a refusal at any step
// leaves the file on disk for another try.
ImportacaoPelvok ImportaArquivoPelvok(const QString &caminho, qint64 numped, int codcli, QSqlDatabase db)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw RecusaNota(QStringLiteral("Não foi possível abrir o arquivo ") + caminho + QStringLiteral("."));
    const QByteArray bytes = f.readAll();
    f.close();
    // The partner writes plain text; anything that is not UTF-8 is Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The columns are counted in characters, so the encoding matters: an accented letter of two
    // UTF-8 bytes read as Latin-1 would push the numbers one position to the right.
    QString texto = utf8(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);
    const QList<LinhaPelvok> linhas = LeArquivoPelvok(texto);

    ImportacaoPelvok r;
    r.linhas = linhas.size();
    // Counted again on every run: a conflicting writer makes the whole import run again.
    r.importados = Db::emTransacao(db, [&] {
        int importados = 0;
        // Part of the same transaction, so a refused file does not leave the customer marked as
        // visited.
        Db::exec(QStringLiteral("UPDATE cadcliente SET dtultvisita = CURRENT_DATE WHERE codcli = ?"), {codcli}, db);
        for (const LinhaPelvok &l : linhas) {
            // The partner's whole code: "45" is not the product "X12345".
            const QVariant codprod = Db::scalar(QStringLiteral("SELECT codprod FROM cadprod WHERE TRIM(codfabricante) = ?"
                                                               " ORDER BY codprod LIMIT 1"),
                                                {l.codigo}, db);
            // When several products share the manufacturer's code, the query above has taken the
            // lowest codprod. An unknown code and a product for which MontaItem returns no item
            // end in the same refusal below.
            auto item = codprod.isValid()
                ? PedidoDigitacao::MontaItem(numped, codcli, codprod.toLongLong(), l.qt, l.punit, false, db)
                : std::nullopt;
            if (!item)
                throw RecusaNota(QStringLiteral("A linha %1 do arquivo tem o código %2, que não é de nenhum produto."
                                                " Nenhum item foi importado.")
                                     .arg(l.linha)
                                     .arg(l.codigo));
            // The total checked against the file replaces what MontaItem worked out, and the line
            // enters without discount or commission.
            item->vlliq = l.vlliq;
            item->vldesc = 0;
            item->vlcomissao = 0;
            PedidoDigitacao::InsereItem(*item, false, db);
            ++importados;
        }
        return importados;
    });
    // A failed delete does not undo the import, which is already committed; it is only reported in
    // arquivoApagado.
    r.arquivoApagado = QFile::remove(caminho);
    return r;
}
