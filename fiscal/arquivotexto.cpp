/*
 * Turns row values into the text of line records and writes those records, in the Windows code
 * page, to a file that replaces the old one only when complete. A value is read by name from a
 * Registro and cleaned or formatted; the caller joins the fields, and GravadorRegistros checks,
 * encodes and counts each record on its way to the device. With ArquivoTexto, abre comes first,
 * then dispositivo, then conclui. Refusals and failed writes travel as exceptions, so leaving
 * midway never reaches conclui. The number forms work on decimal digits as text, which keeps cuts
 * free of binary error.
 */
#include "arquivotexto.h"

#include <algorithm>

#include "platform/db.h"
#include "platform/listachaves.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textointeiro.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlField>
#include <QSqlQuery>

#include <cmath>
#include <stdexcept>

Registro Registro::de(const QSqlRecord &r)
{
    Registro out;
    for (int i = 0; i < r.count(); ++i) {
        const QString nome = r.fieldName(i).toLower();
        // With "select *" over joined tables the first column of a name wins.
        if (!out.m_valores.contains(nome))
            out.m_valores.insert(nome, r.value(i));
    }
    return out;
}

// Names that differ only in letter case fall on one key, and here the later one in the map's order
// wins, unlike the overload above, where the first column does.
Registro Registro::de(const QVariantMap &m)
{
    Registro out;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        out.m_valores.insert(it.key().toLower(), it.value());
    return out;
}

QString Registro::texto(const QString &nome) const
{
    const QVariant v = valor(nome);
    if (v.isNull())
        return {};
    // Doubles bypass QVariant's own text form, which may use an exponent. Only the default branch
    // needs cleaning, since the numbers and dates formatted above it can hold neither a separator
    // nor a line break.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return NumeroCurto(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return CampoDeArquivo(v.toString());
    }
}

QString CampoFixo(const QString &texto, int largura, QChar enchimento, bool aDireita)
{
    // Cleaning comes before the cut because it can change the length. Widths count whole
    // characters, not UTF-16 units: "7" in width 3 with '0' on the left gives "007", and a
    // negative width gives an empty field.
    const QString t = CortaInteiro(TextoDeArquivo(texto), std::max(0, largura));
    const QString resto(std::max<qsizetype>(0, largura - ContaCaracteres(t)), enchimento);
    return aDireita ? resto + t : t + resto;
}

QString CampoDeArquivo(const QString &texto)
{
    QString r = TextoDeArquivo(texto);
    r.replace(QLatin1Char('|'), QLatin1Char(' '));
    return r;
}

QDate Registro::data(const QString &nome) const
{
    const QVariant v = valor(nome);
    // A date stored as text may carry a time: "2024-03-05 10:20:00" is cut to its first ten
    // characters. Text in another form gives an invalid QDate.
    if (v.typeId() == QMetaType::QString)
        return QDate::fromString(CortaInteiro(v.toString(), 10), QStringLiteral("yyyy-MM-dd"));
    return v.toDate();
}

namespace {

// The value as typed or stored, with a point: fifteen significant digits
// (ten trillion on: the shortest decimal of the double), at most ten
// decimals, no exponent; "0" for zero and for what is no number.
QString DecimalExato(double valor)
{
    if (!std::isfinite(valor) || valor == 0)
        return QStringLiteral("0");
    QString s = FormatFloat(QStringLiteral("0.##########"), valor);
    // The callers look for a point to find the decimals, so a decimal comma must not leave this
    // function.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

} // namespace

QString NumeroCurto(double valor, QChar separador)
{
    QString s = DecimalExato(valor);
    if (separador != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), separador);
    return s;
}

QString NumeroFixo(double valor, int casas)
{
    if (!std::isfinite(valor))
        valor = 0;
    QString s = FormatFloat(casas > 0 ? QStringLiteral("0.") + QString(casas, QLatin1Char('0')) : QStringLiteral("0"), valor);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

QString NumeroCortado(double valor)
{
    QString s = DecimalExato(valor);
    const qsizetype ponto = s.indexOf(QLatin1Char('.'));
    if (ponto >= 0) {
        // Keeps the point and two digits: 12.349 becomes "12.34", while 5.004 becomes "5.00", then
        // "5." and finally "5". Zeros are stripped only when there is a point, so "100" stays
        // whole.
        s = CortaInteiro(s, ponto + 3);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A small negative value such as -0.004 is cut down to "-0", which must go out as plain zero.
    return s == QLatin1String("-0") || s.isEmpty() ? QStringLiteral("0") : s;
}

QString NumeroDeCentavos(qint64 centavos)
{
    QString s = FormatarCentavos(centavos);
    // Thousands points go before the comma is turned into one; in the other order the decimal
    // point would be removed too, and 1234.50 would read 123450.
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

QString NumeroCurtoDeCentavos(qint64 centavos)
{
    QString s = NumeroDeCentavos(centavos);
    if (s.contains(QLatin1Char('.'))) {
        // The point stops this loop, so "100.00" shrinks to "100." and not to "1".
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QString CentavosCortados(double valor)
{
    // Cutting the digits avoids multiplying by 100 in binary, where 0.29 gives slightly less than
    // 29 and would lose a centavo.
    const QString s = DecimalExato(valor);
    const qsizetype ponto = s.indexOf(QLatin1Char('.'));
    const QString inteiros = ponto < 0 ? s : CortaInteiro(s, ponto);
    const QString casas = ponto < 0 ? QString() : TrechoInteiro(s, ponto + 1, 2);
    QString c = inteiros + casas.leftJustified(2, QLatin1Char('0'));
    const bool negativo = c.startsWith(QLatin1Char('-'));
    if (negativo)
        c.remove(0, 1);
    // 0.05 arrives as "0" and "05", joined as "005", and leaves as "5"; zero arrives as "000" and
    // keeps its last digit. The sign was taken off first so that it cannot hide these zeros.
    while (c.startsWith(QLatin1Char('0')) && c != QLatin1String("0"))
        c.remove(0, 1);
    return (negativo && c != QLatin1String("0") ? QStringLiteral("-") : QString()) + c;
}

QString SemAcentoLatin1(const QString &texto)
{
    QString r = texto;
    // One letter replaces one letter, so the length never changes. Only precomposed letters match:
    // an accent held as a separate combining mark stays.
    for (QChar &c : r) {
        const char16_t u = c.unicode();
        char16_t n = u;
        if (u >= 0xC0 && u <= 0xC4) n = u'A';
        else if (u == 0xC7) n = u'C';
        else if (u >= 0xC8 && u <= 0xCB) n = u'E';
        else if (u >= 0xCC && u <= 0xCF) n = u'I';
        else if (u == 0xD1) n = u'N';
        else if (u >= 0xD2 && u <= 0xD6) n = u'O';
        else if (u >= 0xD9 && u <= 0xDC) n = u'U';
        else if (u >= 0xE0 && u <= 0xE4) n = u'a';
        else if (u == 0xE7) n = u'c';
        else if (u >= 0xE8 && u <= 0xEB) n = u'e';
        else if (u >= 0xEC && u <= 0xEF) n = u'i';
        else if (u == 0xF1) n = u'n';
        else if (u >= 0xF2 && u <= 0xF6) n = u'o';
        else if (u >= 0xF9 && u <= 0xFC) n = u'u';
        c = QChar(n);
    }
    return r;
}

QString SemCaracteres(const QString &texto, const QString &caracteres)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (!caracteres.contains(c))
            r += c;
    return r;
}

ArquivoTexto::ArquivoTexto(const QString &caminhoWindows)
    : m_windows(caminhoWindows), m_local(CaminhoLocal(caminhoWindows))
{
}

ArquivoTexto::~ArquivoTexto()
{
    // A file still held here never went through conclui, which releases it whether it succeeds or
    // throws. Cancelling discards what was written and leaves the file under the final name alone.
    if (m_arquivo)
        m_arquivo->cancelWriting();
}

void ArquivoTexto::abre()
{
    // The new file is first written in the destination folder, which must therefore exist. A
    // failure here is not checked; it shows up when the open fails.
    QDir().mkpath(QFileInfo(m_local).path());
    m_arquivo = std::make_unique<QSaveFile>(m_local);
    if (!m_arquivo->open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                     .arg(m_windows, m_arquivo->errorString())
                                     .toStdString());
}

void ArquivoTexto::conclui()
{
    // The commit also fails when an earlier write did, so this result must be checked even if
    // nothing went wrong since. Calling this without abre throws as well, with no reason in the
    // message.
    if (!m_arquivo || !m_arquivo->commit()) {
        // Copied before the reset, which destroys the object that holds the message.
        const QString erro = m_arquivo ? m_arquivo->errorString() : QString();
        m_arquivo.reset();
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_windows, erro).toStdString());
    }
    m_arquivo.reset();
}

void AvancaArquivo(const ProgressoArquivo &progresso, int feitos, int total)
{
    if (progresso && !progresso(std::min(feitos, total), total))
        throw ArquivoCancelado();
}

QString RecusaCaractereDoArquivo(const QString &registro, int linha, const QString &origem)
{
    QString falta;
    // The whole record is tried first; the search for the field runs only after a refusal.
    ParaWindows1252(registro, &falta);
    if (falta.isEmpty())
        return {};
    // The record by its type (its first field that holds one: "E", "PAR",
    // "0150") and the field by its place, so the person finds the register
    // that holds the text; a fixed-width record by its first characters and
    // the column.
    QString onde;
    if (registro.contains(QLatin1Char('|'))) {
        const QStringList campos = registro.split(QLatin1Char('|'));
        QString tipo;
        for (const QString &c : campos)
            if (!c.trimmed().isEmpty()) {
                tipo = c.trimmed();
                break;
            }
        // Fields count from 1, including an empty one before a leading separator: in "|0150|7|ANA"
        // the type is 0150 and ANA is field 4.
        for (qsizetype i = 0; i < campos.size(); ++i) {
            QString f;
            ParaWindows1252(campos.at(i), &f);
            if (!f.isEmpty()) {
                onde = QStringLiteral("no registro %1 (linha %2), campo %3 (\"%4\")")
                           .arg(tipo)
                           .arg(linha)
                           .arg(i + 1)
                           .arg(campos.at(i).trimmed());
                break;
            }
        }
    } else {
        // The position is counted in the cleaned text, as the file would hold it: twelve
        // characters before the refused one give position 13.
        const QString composto = TextoDeArquivo(registro);
        const QString antes = composto.left(composto.indexOf(falta));
        onde = QStringLiteral("no registro %1 (linha %2), posição %3")
                   .arg(CortaInteiro(registro, 3))
                   .arg(linha)
                   .arg(ContaCaracteres(antes) + 1);
    }
    if (!origem.isEmpty())
        onde = origem + QStringLiteral(", ") + onde;
    return QStringLiteral("O caractere %1 %2 não existe na página de código do arquivo e sairia como \"?\": "
                          "corrija o cadastro que o traz e gere o arquivo de novo. O arquivo não foi gravado.")
        .arg(NomeDoCaractere(falta), onde);
}

QString OrigemProduto(const QString &codigo, const QString &descricao)
{
    return QStringLiteral("do produto %1 (%2)").arg(codigo.trimmed(), descricao.trimmed());
}

QString OrigemNota(const QString &numero, const QString &serie)
{
    return serie.trimmed().isEmpty() ? QStringLiteral("da nota %1").arg(numero.trimmed())
                                     : QStringLiteral("da nota %1 (série %2)").arg(numero.trimmed(), serie.trimmed());
}

void GravadorRegistros::grava(const QString &registro)
{
    // Checked before any byte is written, so a refused record leaves no part of itself in the
    // output.
    const QString recusa = RecusaCaractereDoArquivo(registro, m_quantidade + 1, m_origem);
    if (!recusa.isEmpty())
        throw std::runtime_error(recusa.toStdString());
    QByteArray b;
    if (m_fim == Fim::SemQuebra && m_quantidade > 0)
        b += "\r\n";
    b += ParaWindows1252(registro);
    if (m_fim == Fim::ComQuebra)
        b += "\r\n";
    if (m_saida->write(b) != b.size())
        throw std::runtime_error(QStringLiteral("Falha ao gravar o arquivo: %1").arg(m_saida->errorString()).toStdString());
    // Counted only after a full write: this number gives the next record its line in a refusal and
    // tells SemQuebra whether a break is due.
    ++m_quantidade;
}

QList<qint64> LeChaves(const QString &sql, const QVariantList &valores)
{
    QList<qint64> chaves;
    QSqlQuery q = Db::exec(sql, valores);
    while (q.next())
        chaves << q.value(0).toLongLong();
    return chaves;
}

void PorLotes(const QString &sql, const QList<qint64> &chaves, int lote, const LoteDeLinhas &faz)
{
    // A batch of zero would never advance the loop. With 1200 keys and a batch of 500, the runs
    // start at 0, 500 and 1000, the last with 200 keys; with no keys, no query runs and `faz` is
    // not called.
    lote = std::max(1, lote);
    for (qsizetype inicio = 0; inicio < chaves.size(); inicio += lote) {
        const QList<qint64> parte = chaves.mid(inicio, lote);
        // The rows come in the order the query gives, which need not be that of the keys; `faz`
        // receives both so that it can match them.
        faz(Db::rows(sql.arg(Db::placeholders(parte.size())), Db::values(parte)), parte, int(inicio));
    }
}
