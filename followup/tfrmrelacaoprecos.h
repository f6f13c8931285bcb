#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class GrupoOpcoes;
class QComboBox;
class QLabel;

// "Tabela de Preços": the products marked for the price list, by kind, stock
// and department; printed plain or grouped by section.
class TfrmRelacaoPrecos : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelacaoPrecos(QWidget *owner = nullptr);

    GrupoOpcoes *rgTipo = nullptr;        // "Serviços", "Produtos", "Todos"
    GrupoOpcoes *rgEstoque = nullptr;     // "Sim", "Não"
    GrupoOpcoes *rgDepto = nullptr;       // "Sim", "Não"
    GrupoOpcoes *rgImpDepto = nullptr;    // "Sim", "Não"
    GrupoOpcoes *rgImpEstoque = nullptr;  // "Sim", "Não"
    QComboBox *DBLookupComboBox1 = nullptr;   // the department
    QLabel *lblDepartamento = nullptr;
    GradeLista *DBGrid1 = nullptr;

    // "Listar": lists the products of the filters chosen, which the
    // sectioned print uses again.
    bool btnPesquisarClick() override;
    // Plain: the graphic report; by section: the text report, then lists again.
    void btnImprimirClick() override;
    bool Imprime(TextPrinter &rd) override;
    GraphicReport Relatorio() const;

protected:
    // Opening the department list with the mouse reads it again.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MudaDepartamento();
    void CarregaDepartamentos();
    void cabecalho(TextPrinter &rd, int pagina) const;
    // A section's heading line (and the line under it when the names are long).
    static void ImprimeSecao(TextPrinter &rd, int linha, const QString &secao, const QString &departamento);
    // The conditions and values of the last listing.
    QString m_condicoes;
    QVariantList m_valores;
    QVariant m_coddepto;   // the department filtered on, null for all
    bool m_listado = false;
};
