#include "tfrmrelretavarias.h"

#include "platform/clock.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "platform/textointeiro.h"

namespace {
} // namespace

TfrmRelRetAvarias::TfrmRelRetAvarias(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelRetAvarias"));
    setWindowTitle(QStringLiteral("Relação de Retirada Avulsa de Avaria"));
    resize(1000, 600);

    DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2");
    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("dtmov"), QStringLiteral("Data")},
                            {QStringLiteral("hrmov"), QStringLiteral("Hora")},
                            {QStringLiteral("codmateria"), QStringLiteral("Cód. Prod.")},
                            {QStringLiteral("Referencia"), QStringLiteral("Referencia")},
                            {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                            {QStringLiteral("qtde"), QStringLiteral("Qtde")},
                            {QStringLiteral("motivo"), QStringLiteral("Motivo")},
                            {QStringLiteral("codusur"), QStringLiteral("Cód. Usuário")},
                            {QStringLiteral("usuario"), QStringLiteral("Usuário")}});

    const QDate hoje = Clock::today();
    d1->setDate(hoje.addDays(-30));
    d2->setDate(hoje);
    btnPesquisarClick();
}

bool TfrmRelRetAvarias::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT e.dtmov, e.hrmov, e.codmateria, p.Referencia, p.descricao, e.qtde,"
                                           " e.motivo, e.codusur, e.usuario FROM extratomp e"
                                           " JOIN cadprod p ON p.codprod = e.codmateria"
                                           " WHERE e.tipomov = 'MA' AND e.dtmov BETWEEN ? AND ?"
                                           " ORDER BY e.dtmov, e.hrmov, p.descricao, e.numtransmp"),
                            {periodo->inicio, periodo->fim});
    return true;
}

void TfrmRelRetAvarias::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Relação de Retirada Avulsa de Avarias"), TextStyle{0, false, false, false, true});
    rd.impc(2, 45, QStringLiteral("Período: ") + TextoPeriodo(), k17);
    ImprimeADireita(rd, 2, 96, 17, {TextoPagina(QStringLiteral("Página: "), pagina), TextoImpressoEm(), TextoImpressoPor()});
}

bool TfrmRelRetAvarias::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    rd.setTitle(QStringLiteral("Relação de Retirada Avulsa de Avarias"));
    rd.setSemAcento(true);
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    ++LinhaAtual;
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, 1, QStringLiteral("Data: ") + TextoData(r.value(QStringLiteral("dtmov"))), k17);
        rd.impf(LinhaAtual, 15, QStringLiteral("Hora: ") + r.value(QStringLiteral("hrmov")).toTime().toString(QStringLiteral("hh:mm:ss")), k17);
        rd.impf(LinhaAtual, 30, QStringLiteral("Cód.Prod: ") + r.value(QStringLiteral("codmateria")).toString(), k17);
        rd.impf(LinhaAtual, 43, QStringLiteral("Ref.: ") + r.value(QStringLiteral("Referencia")).toString(), k17);
        rd.impf(LinhaAtual, 60, QStringLiteral("Produto: ") + CortaEmColunas(r.value(QStringLiteral("descricao")).toString(), 30), k17);
        rd.impf(LinhaAtual, 90, QStringLiteral("Qtde: ") + FormatFloat(QString(), r.value(QStringLiteral("qtde")).toDouble()), k17);
        linhas.proxima();
        rd.impf(LinhaAtual, 1, QStringLiteral("Motivo: ") + r.value(QStringLiteral("motivo")).toString(), k17);
        rd.impf(LinhaAtual, 70,
                QStringLiteral("Usuário: ") + r.value(QStringLiteral("codusur")).toString() + QStringLiteral(" - ")
                    + r.value(QStringLiteral("usuario")).toString(),
                k17);
        linhas.proxima();
        rd.imp(LinhaAtual, 1, LinhaTracejada);
        linhas.proxima();
    }
    return true;
}
