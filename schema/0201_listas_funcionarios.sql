-- The lists of the employee screens, each searched by the start of the
-- employee's name.

-- Vouchers with their employee.
CREATE OR REPLACE VIEW vw_vales AS
  SELECT vale.codvale, vale.codfunc, cadfunc.nome, cadfunc.cpf, vale.dtvale, vale.dtvenc, vale.valor,
         vale.historico, vale.quitado, vale.dtpagamento
    FROM vale JOIN cadfunc ON cadfunc.codfunc = vale.codfunc;

-- The order's own CPF, printed on an employee order.
ALTER TABLE pedido ADD COLUMN IF NOT EXISTS cpf VARCHAR(15) NULL;

-- Orders charged to an employee.
CREATE OR REPLACE VIEW vw_pedidofuncionario AS
  SELECT pedido.numped, pedido.dtpedido, pedido.dtvenc, pedido.vlliquido, pedido.codfuncdeb,
         pedido.cpf AS cpfpedido, cadfunc.nome, cadfunc.cpf, cadfunc.endereco, cadfunc.bairro, cadfunc.cidade
    FROM pedido JOIN cadfunc ON cadfunc.codfunc = pedido.codfuncdeb;

-- Payslips with their employee.
CREATE OR REPLACE VIEW vw_olerites AS
  SELECT contaspagar.coddebito, contaspagar.codfunc, cadfunc.nome, contaspagar.dtlancamento,
         contaspagar.dtvencimento, contaspagar.dtpagamento, contaspagar.vlpago
    FROM contaspagar JOIN cadfunc ON cadfunc.codfunc = contaspagar.codfunc
   WHERE contaspagar.olerite = 'S';

CREATE INDEX IF NOT EXISTS idx_contaspagar_olerite_venc ON contaspagar (olerite, dtvencimento);
