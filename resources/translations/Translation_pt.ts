<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>AllNodesBlock</name>
    <message>
        <source>Available nodes </source>
        <translation>Nós disponíveis </translation>
    </message>
</context>
<context>
    <name>CertificateInfoItem</name>
    <message>
        <source>Date of creation</source>
        <translation>Data de criação</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domínio</translation>
    </message>
    <message>
        <source>Expiration date</source>
        <translation>Data de validade</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organização</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Nome completo</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Tipo de assinatura</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacidade</translation>
    </message>
    <message>
        <source>Ownership</source>
        <translation>Titularidade</translation>
    </message>
    <message>
        <source>Public key</source>
        <translation>Chave pública</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>Metadados</translation>
    </message>
    <message>
        <source>Info about certificate</source>
        <translation>Informações do certificado</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
</context>
<context>
    <name>CreateCertificateItem</name>
    <message>
        <source>Domain</source>
        <translation>Domínio</translation>
    </message>
    <message>
        <source>Expiration date (DD.MM.YYYY)</source>
        <translation>Data de validade (DD.MM.AAAA)</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organização</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Nome completo</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Recovery certificate</source>
        <translation>Recuperar certificado</translation>
    </message>
    <message>
        <source>Create certificate</source>
        <translation>Criar certificado</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Obrigatório</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Certificate storage location</source>
        <translation>Local de armazenamento do certificado</translation>
    </message>
    <message>
        <source>Wallet - the ownership rights of the created certificate</source>
        <translation>Carteira - os direitos de titularidade do certificado criado</translation>
    </message>
    <message>
        <source>belong to the Vortelne Wallet application.</source>
        <translation>pertencem ao aplicativo Vorteline Wallet.</translation>
    </message>
    <message>
        <source>Node - the ownership rights of the created certificate</source>
        <translation>Nó - os direitos de titularidade do certificado criado</translation>
    </message>
    <message>
        <source>belong to node</source>
        <translation>pertencem ao nó</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Carteira</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Nó</translation>
    </message>
    <message>
        <source>Using the seed phrase</source>
        <translation>Usando a frase-semente</translation>
    </message>
    <message>
        <source>Generation</source>
        <translation>Geração</translation>
    </message>
    <message>
        <source>Generation with seed</source>
        <translation>Geração com frase-semente</translation>
    </message>
    <message>
        <source>Recovery method</source>
        <translation>Método de recuperação</translation>
    </message>
    <message>
        <source>24 words</source>
        <translation>24 palavras</translation>
    </message>
    <message>
        <source>12 words</source>
        <translation>12 palavras</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Opcional</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>Recuperação</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Criar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>CreateFinishedItem</name>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>CreateOrder</name>
    <message>
        <source>Order not found</source>
        <translation>Ordem não encontrada</translation>
    </message>
    <message>
        <source>Order loaded</source>
        <translation>Ordem carregada</translation>
    </message>
    <message>
        <source>Maximum available: </source>
        <translation>Máximo disponível: </translation>
    </message>
    <message>
        <source>AoN policy: You must buy the entire order (</source>
        <translation>Regra AoN: você deve comprar a ordem inteira (</translation>
    </message>
    <message>
        <source>Minimum required: </source>
        <translation>Mínimo exigido: </translation>
    </message>
    <message>
        <source>No wallet selected</source>
        <translation>Nenhuma carteira selecionada</translation>
    </message>
    <message>
        <source>Select token pair</source>
        <translation>Selecione o par de tokens</translation>
    </message>
    <message>
        <source>Node is not installed</source>
        <translation>O nó não está instalado</translation>
    </message>
    <message>
        <source>Node services are disabled</source>
        <translation>Os serviços do nó estão desativados</translation>
    </message>
    <message>
        <source>Node is not connected</source>
        <translation>O nó não está conectado</translation>
    </message>
    <message>
        <source>Network is offline</source>
        <translation>A rede está offline</translation>
    </message>
    <message>
        <source>Network is syncing</source>
        <translation>A rede está sincronizando</translation>
    </message>
    <message>
        <source>Enter pay amount</source>
        <translation>Quantidade a pagar</translation>
    </message>
    <message>
        <source>Enter receive amount</source>
        <translation>Quantidade a receber</translation>
    </message>
    <message>
        <source>Insufficient balance</source>
        <translation>Saldo insuficiente</translation>
    </message>
    <message>
        <source>Insufficient %1 balance to pay commission</source>
        <translation>Saldo de %1 insuficiente para pagar a taxa</translation>
    </message>
    <message>
        <source>Enter order hash</source>
        <translation>Informe o hash da ordem</translation>
    </message>
    <message>
        <source>Load order first</source>
        <translation>Carregue a ordem primeiro</translation>
    </message>
    <message>
        <source>Amount exceeds available in order</source>
        <translation>A quantidade excede o disponível na ordem</translation>
    </message>
    <message>
        <source>Min fill value cannot exceed receive amount</source>
        <translation>O valor mínimo de execução não pode exceder a quantidade a receber</translation>
    </message>
    <message>
        <source>Percentage must be between 0 and 100</source>
        <translation>O percentual deve estar entre 0 e 100</translation>
    </message>
    <message>
        <source>Failed to get preliminary market execution data</source>
        <translation>Falha ao obter os dados preliminares de execução a mercado</translation>
    </message>
    <message>
        <source>Order removed</source>
        <translation>Ordem removida</translation>
    </message>
    <message>
        <source>Order updated</source>
        <translation>Ordem atualizada</translation>
    </message>
    <message>
        <source>All orders cancelled</source>
        <translation>Todas as ordens canceladas</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Comprar</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MÁX</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Mercado</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limitada</translation>
    </message>
    <message>
        <source>By hash</source>
        <translation>Por hash</translation>
    </message>
    <message>
        <source>Type or paste order hash</source>
        <translation>Digite ou cole o hash da ordem</translation>
    </message>
    <message>
        <source>Find order</source>
        <translation>Buscar ordem</translation>
    </message>
    <message>
        <source>Available to buy</source>
        <translation>Disponível para compra</translation>
    </message>
    <message>
        <source>Fill policy</source>
        <translation>Regra de execução</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Mín.</translation>
    </message>
    <message>
        <source>from origin</source>
        <translation>da origem</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Qualquer</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Vender</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Saldo: </translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Cotação</translation>
    </message>
    <message>
        <source>Price per %1</source>
        <translation>Preço por %1</translation>
    </message>
    <message>
        <source>Set to market</source>
        <translation>Usar preço de mercado</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avançado</translation>
    </message>
    <message>
        <source>AON (All or Nothing)</source>
        <translation>AON (Tudo ou nada)</translation>
    </message>
    <message>
        <source>Min Amount</source>
        <translation>Quantidade mín.</translation>
    </message>
    <message>
        <source>Min Percent</source>
        <translation>Percentual mín.</translation>
    </message>
    <message>
        <source>Min % from Origin</source>
        <translation>Mín. % da origem</translation>
    </message>
    <message>
        <source>Min Value</source>
        <translation>Valor mín.</translation>
    </message>
    <message>
        <source>Min %</source>
        <translation>Mín. %</translation>
    </message>
    <message>
        <source>Leftover</source>
        <translation>Remanescente</translation>
    </message>
    <message>
        <source>Creates an order for the remaining amount if there are no suitable orders in the book during execution</source>
        <translation>Cria uma ordem com a quantidade restante se não houver ordens adequadas no livro durante a execução</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Rate cap</source>
        <translation>Teto da cotação</translation>
    </message>
    <message>
        <source>Limits order selection by rate, excluding any orders that exceed the specified value.</source>
        <translation>Limita a seleção de ordens pela cotação, excluindo as ordens que excedem o valor especificado.</translation>
    </message>
    <message>
        <source>Max rate</source>
        <translation>Cotação máx.</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Criar ordem</translation>
    </message>
    <message>
        <source>Buy %1</source>
        <translation>Comprar %1</translation>
    </message>
    <message>
        <source>Create new order</source>
        <translation>Criar nova ordem</translation>
    </message>
    <message>
        <source>Name of order</source>
        <translation>Nome da ordem</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Região</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>horas</translation>
    </message>
    <message>
        <source>days</source>
        <translation>dias</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preço</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Criar</translation>
    </message>
    <message>
        <source>This is a preliminary estimate based on the last market trade. Click &quot;%1&quot; below to get detailed execution data.</source>
        <translation>Esta é uma estimativa preliminar baseada na última negociação do mercado. Clique em &quot;%1&quot; abaixo para obter os dados detalhados de execução.</translation>
    </message>
    <message>
        <source>Insufficient %1 balance to pay service fee</source>
        <translation>Saldo de %1 insuficiente para pagar a taxa de serviço</translation>
    </message>
    <message>
        <source>MIN</source>
        <translation>MÍN</translation>
    </message>
    <message>
        <source>Expiration</source>
        <translation>Validade</translation>
    </message>
    <message>
        <source>GTC (Good Till Cancel)</source>
        <translation>GTC (válida até cancelar)</translation>
    </message>
    <message>
        <source>Tokens amount</source>
        <translation>Quantidade de tokens</translation>
    </message>
    <message>
        <source>Network Fee</source>
        <translation>Taxa de rede</translation>
    </message>
    <message>
        <source>Service Fee</source>
        <translation>Taxa de serviço</translation>
    </message>
    <message>
        <source>Validator Fee</source>
        <translation>Taxa do validador</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>O valor é grande demais</translation>
    </message>
</context>
<context>
    <name>CreateSharedFundsBottomScreen</name>
    <message>
        <source>New shared fund</source>
        <translation>Novo fundo compartilhado</translation>
    </message>
</context>
<context>
    <name>DefaultSharedFundsRightPanel</name>
    <message>
        <source>Actions</source>
        <translation>Ações</translation>
    </message>
    <message>
        <source>Create shared fund</source>
        <translation>Criar fundo compartilhado</translation>
    </message>
</context>
<context>
    <name>DetailsSharedFundsBottomScreen</name>
    <message>
        <source>Shared funds details</source>
        <translation>Detalhes do fundo compartilhado</translation>
    </message>
</context>
<context>
    <name>DetailsSharedFundsRightPanel</name>
    <message>
        <source>Shared funds details</source>
        <translation>Detalhes do fundo compartilhado</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>DexConfirmPopup</name>
    <message>
        <source>Insufficient %1 balance to pay commission</source>
        <translation>Saldo de %1 insuficiente para pagar a taxa</translation>
    </message>
    <message>
        <source>Cancel All
Queued!</source>
        <translation>Cancelar todas
na fila!</translation>
    </message>
    <message>
        <source>Migration
Queued!</source>
        <translation>Migração
na fila!</translation>
    </message>
    <message>
        <source>Migration
Completed!</source>
        <translation>Migração
concluída!</translation>
    </message>
    <message>
        <source>Cancel
Queued!</source>
        <translation>Cancelamento
na fila!</translation>
    </message>
    <message>
        <source>Limit order</source>
        <translation>Ordem limitada</translation>
    </message>
    <message>
        <source>Order confirm</source>
        <translation>Confirmar ordem</translation>
    </message>
    <message>
        <source>Buy by hash</source>
        <translation>Comprar por hash</translation>
    </message>
    <message>
        <source>Cancel order</source>
        <translation>Cancelar ordem</translation>
    </message>
    <message>
        <source>Cancel legacy order</source>
        <translation>Cancelar ordem legada</translation>
    </message>
    <message>
        <source>Cancel All Orders</source>
        <translation>Cancelar todas as ordens</translation>
    </message>
    <message>
        <source>Migration</source>
        <translation>Migração</translation>
    </message>
    <message>
        <source>Limit Order</source>
        <translation>Ordem limitada</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Mercado</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Comprar</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Vender</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Ordem</translation>
    </message>
    <message>
        <source>By Hash</source>
        <translation>Por hash</translation>
    </message>
    <message>
        <source>Orders to Cancel</source>
        <translation>Ordens a cancelar</translation>
    </message>
    <message>
        <source>Migration Order</source>
        <translation>Ordem de migração</translation>
    </message>
    <message>
        <source>Order to Cancel</source>
        <translation>Ordem a cancelar</translation>
    </message>
    <message>
        <source>Rate per %1</source>
        <translation>Cotação por %1</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>Pagar</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Receber</translation>
    </message>
    <message>
        <source>Dry-run precheck</source>
        <translation>Simulação prévia</translation>
    </message>
    <message>
        <source>Orders: %1</source>
        <translation>Ordens: %1</translation>
    </message>
    <message>
        <source>Rate range</source>
        <translation>Faixa de cotação</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Fill Policy</source>
        <translation>Regra de execução</translation>
    </message>
    <message>
        <source>All or Nothing</source>
        <translation>Tudo ou nada</translation>
    </message>
    <message>
        <source>Min Amount: %1</source>
        <translation>Quantidade mín.: %1</translation>
    </message>
    <message>
        <source>Min Percent: %1%</source>
        <translation>Percentual mín.: %1%</translation>
    </message>
    <message>
        <source>Min from Origin: %1%</source>
        <translation>Mín. da origem: %1%</translation>
    </message>
    <message>
        <source>Leftover</source>
        <translation>Remanescente</translation>
    </message>
    <message>
        <source>Max execution rate</source>
        <translation>Cotação máx. de execução</translation>
    </message>
    <message>
        <source>Availability</source>
        <translation>Disponibilidade</translation>
    </message>
    <message>
        <source>Number of orders</source>
        <translation>Número de ordens</translation>
    </message>
    <message numerus="yes">
        <source>%n orders</source>
        <translation>
            <numerusform>%n ordem</numerusform>
            <numerusform>%n ordens</numerusform>
        </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>New Rate</source>
        <translation>Nova cotação</translation>
    </message>
    <message>
        <source>Total fee</source>
        <translation>Taxa total</translation>
    </message>
    <message>
        <source>This action cannot be undone. The order will be permanently removed from the order book.</source>
        <translation>Esta ação não pode ser desfeita. A ordem será removida permanentemente do livro de ofertas.</translation>
    </message>
    <message>
        <source>This action cannot be undone. The legacy order will be permanently cancelled and your tokens will be returned.</source>
        <translation>Esta ação não pode ser desfeita. A ordem legada será cancelada permanentemente e seus tokens serão devolvidos.</translation>
    </message>
    <message>
        <source>This action cannot be undone. All orders will be permanently removed from the order book.</source>
        <translation>Esta ação não pode ser desfeita. Todas as ordens serão removidas permanentemente do livro de ofertas.</translation>
    </message>
    <message>
        <source>If matches exist your order will be instantly executed.
Your order will be migrated to the new DEX system. The order parameters will be preserved.</source>
        <translation>Se houver correspondências, sua ordem será executada imediatamente.
Sua ordem será migrada para o novo sistema DEX. Os parâmetros da ordem serão mantidos.</translation>
    </message>
    <message>
        <source>Real execution values are calculated using current matching orders from dry-run</source>
        <translation>Os valores reais de execução são calculados com as ordens correspondentes atuais da simulação</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>Cancelar ordem</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>Cancelar todas</translation>
    </message>
    <message>
        <source>Migrate</source>
        <translation>Migrar</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash copiado</translation>
    </message>
    <message>
        <source>If there are no matching orders on the market, a new order will be created at the specified rate</source>
        <translation>Se não houver ordens correspondentes no mercado, será criada uma nova ordem à taxa indicada</translation>
    </message>
    <message>
        <source>Only orders with rate greater than or equal to this value will be used during execution</source>
        <translation>Apenas ordens com taxa maior ou igual a este valor serão usadas na execução</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Network Fee</source>
        <translation>Taxa de rede</translation>
    </message>
    <message>
        <source>Service Fee</source>
        <translation>Taxa de serviço</translation>
    </message>
    <message>
        <source>Validator Fee</source>
        <translation>Taxa do validador</translation>
    </message>
</context>
<context>
    <name>DexDonePopup</name>
    <message>
        <source>Order Created</source>
        <translation>Ordem criada</translation>
    </message>
    <message>
        <source>Trade Executed</source>
        <translation>Negociação executada</translation>
    </message>
    <message>
        <source>Order Cancelled</source>
        <translation>Ordem cancelada</translation>
    </message>
    <message>
        <source>Orders Cancelled</source>
        <translation>Ordens canceladas</translation>
    </message>
    <message>
        <source>Order Migrated</source>
        <translation>Ordem migrada</translation>
    </message>
    <message>
        <source>Order Creation
Queued!</source>
        <translation>Criação da ordem
na fila!</translation>
    </message>
    <message>
        <source>Trade
Queued!</source>
        <translation>Negociação
na fila!</translation>
    </message>
    <message>
        <source>Cancellation
Queued!</source>
        <translation>Cancelamento
na fila!</translation>
    </message>
    <message>
        <source>Cancelled All
Queued!</source>
        <translation>Cancelamento total
na fila!</translation>
    </message>
    <message>
        <source>Migration
Queued!</source>
        <translation>Migração
na fila!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Sucesso</translation>
    </message>
    <message>
        <source>Queued!</source>
        <translation>Na fila!</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>Sucesso!</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>View trade history</source>
        <translation>Ver histórico de negociações</translation>
    </message>
    <message>
        <source>View orders</source>
        <translation>Ver ordens</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash copiado</translation>
    </message>
</context>
<context>
    <name>DexGraph</name>
    <message>
        <source>Candles</source>
        <translation>Velas</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linha</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Captura de tela</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Tela cheia</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abert.</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Máx.</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Mín.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fech.</translation>
    </message>
    <message>
        <source>Save Chart Screenshot</source>
        <translation>Salvar captura do gráfico</translation>
    </message>
    <message>
        <source>PNG Images (*.png)</source>
        <translation>Imagens PNG (*.png)</translation>
    </message>
    <message>
        <source>Screenshot saved</source>
        <translation>Captura de tela salva</translation>
    </message>
    <message>
        <source>Failed to save screenshot</source>
        <translation>Falha ao salvar a captura de tela</translation>
    </message>
</context>
<context>
    <name>DexLightweightChart</name>
    <message>
        <source>Chart WebView failed to load</source>
        <translation>Falha ao carregar o WebView do gráfico</translation>
    </message>
    <message>
        <source>No data for view</source>
        <translation>Sem dados para exibir</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Carregando...</translation>
    </message>
</context>
<context>
    <name>DiagFormat</name>
    <message>
        <source>%1 d %2</source>
        <translation>%1 d %2</translation>
    </message>
</context>
<context>
    <name>DiagNodesBlock</name>
    <message>
        <source>Search node by mac address</source>
        <translation>Buscar nó por endereço MAC</translation>
    </message>
</context>
<context>
    <name>ExchangeBuySellPanel</name>
    <message>
        <source>Error. Enter the amount and the price as numbers</source>
        <translation>Erro. Informe a quantidade e o preço como números</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Saldo:</translation>
    </message>
    <message>
        <source>Buy %1</source>
        <translation>Comprar %1</translation>
    </message>
    <message>
        <source>Sell %1</source>
        <translation>Vender %1</translation>
    </message>
</context>
<context>
    <name>ExchangeChartPanel</name>
    <message>
        <source>Regular mode</source>
        <translation>Modo normal</translation>
    </message>
    <message>
        <source>Advanced mode</source>
        <translation>Modo avançado</translation>
    </message>
    <message>
        <source>Preparing data...</source>
        <translation>Preparando dados...</translation>
    </message>
    <message>
        <source>24h High</source>
        <translation>Máx. 24h</translation>
    </message>
    <message>
        <source>24h Low</source>
        <translation>Mín. 24h</translation>
    </message>
    <message>
        <source>Open: </source>
        <translation>Abertura: </translation>
    </message>
    <message>
        <source>High: </source>
        <translation>Máxima: </translation>
    </message>
    <message>
        <source>Low: </source>
        <translation>Mínima: </translation>
    </message>
    <message>
        <source>Close: </source>
        <translation>Fechamento: </translation>
    </message>
    <message>
        <source>Change: </source>
        <translation>Variação: </translation>
    </message>
</context>
<context>
    <name>ExchangeCreateOrder</name>
    <message>
        <source>Error. Enter the amount and the price as numbers</source>
        <translation>Erro. Informe a quantidade e o preço como números</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Criar ordem</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Saldo:</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Comprar</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Vender</translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>Vender </translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>Comprar </translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limitada</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Mercado</translation>
    </message>
    <message>
        <source>Stop limit</source>
        <translation>Stop limit</translation>
    </message>
</context>
<context>
    <name>ExchangeHome</name>
    <message>
        <source>Create order</source>
        <translation>Criar ordem</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Minhas ordens</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Ordens</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderBook</name>
    <message>
        <source>Orders</source>
        <translation>Ordens</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preço</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderFields</name>
    <message>
        <source>Price</source>
        <translation>Preço</translation>
    </message>
    <message>
        <source>Not</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 dia</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 dias</translation>
    </message>
    <message>
        <source>3 days</source>
        <translation>3 dias</translation>
    </message>
    <message>
        <source>Expires in</source>
        <translation>Expira em</translation>
    </message>
    <message>
        <source>Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.</source>
        <translation>Atenção! Para retirar o stake, a carteira precisa ter a quantidade exata de zorb que você colocou em stake.</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Vender</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Comprar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Criar</translation>
    </message>
    <message>
        <source>Amount of %1 for sale</source>
        <translation>Quantidade de %1 à venda</translation>
    </message>
    <message>
        <source>Amount of %1 to receive</source>
        <translation>Quantidade de %1 a receber</translation>
    </message>
    <message>
        <source>Total %1 to receive</source>
        <translation>Total de %1 a receber</translation>
    </message>
    <message>
        <source>Total %1 for sale</source>
        <translation>Total de %1 à venda</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>O valor é grande demais</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderResult</name>
    <message>
        <source>Order creation
error!</source>
        <translation>Erro ao criar
a ordem!</translation>
    </message>
    <message>
        <source>Placed to queue</source>
        <translation>Colocada na fila</translation>
    </message>
    <message>
        <source>Order created
successfully!</source>
        <translation>Ordem criada
com sucesso!</translation>
    </message>
    <message>
        <source>Click on «Orders» to view
the status of your order</source>
        <translation>Clique em «Ordens» para ver
o status da sua ordem</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>ExchangeOrders</name>
    <message>
        <source>Orders</source>
        <translation>Ordens</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Minhas ordens</translation>
    </message>
    <message>
        <source>Order history</source>
        <translation>Histórico de ordens</translation>
    </message>
    <message>
        <source>Placed to queue</source>
        <translation>Colocada na fila</translation>
    </message>
    <message>
        <source>Order removed</source>
        <translation>Ordem removida</translation>
    </message>
    <message>
        <source>Error order remove</source>
        <translation>Erro ao remover a ordem</translation>
    </message>
    <message>
        <source>Last update</source>
        <translation>Última atualização</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Amount (</source>
        <translation>Quantidade (</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preço</translation>
    </message>
    <message>
        <source>You pay</source>
        <translation>Você paga</translation>
    </message>
    <message>
        <source>Your receive</source>
        <translation>Você recebe</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>Order rate</source>
        <translation>Cotação da ordem</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Criada</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Executada</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Lado</translation>
    </message>
    <message>
        <source>network</source>
        <translation>rede</translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>Comprar </translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>Vender </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Comprar</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Vender</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Ambos</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>1 Day</source>
        <translation>1 dia</translation>
    </message>
    <message>
        <source>1 Week</source>
        <translation>1 semana</translation>
    </message>
    <message>
        <source>1 Month</source>
        <translation>1 mês</translation>
    </message>
    <message>
        <source>3 Month</source>
        <translation>3 meses</translation>
    </message>
    <message>
        <source>6 Month</source>
        <translation>6 meses</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Todo o período</translation>
    </message>
    <message>
        <source>Order details</source>
        <translation>Detalhes da ordem</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>Order Hash</source>
        <translation>Hash da ordem</translation>
    </message>
    <message>
        <source>Sell Token</source>
        <translation>Token de venda</translation>
    </message>
    <message>
        <source>Buy Token</source>
        <translation>Token de compra</translation>
    </message>
    <message>
        <source>Created Unix Time</source>
        <translation>Criada (hora Unix)</translation>
    </message>
</context>
<context>
    <name>ExchangePairSelector</name>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Par</translation>
    </message>
</context>
<context>
    <name>ExchangeSwapForm</name>
    <message>
        <source>Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.</source>
        <translation>Atenção! Para retirar o stake, a carteira precisa ter a quantidade exata de zorb que você colocou em stake.</translation>
    </message>
    <message>
        <source>There are not enough tokens available. Not enough to pay the network usage fee. 
%1
%2</source>
        <translation>Não há tokens suficientes disponíveis. Saldo insuficiente para pagar a taxa de uso da rede. 
%1
%2</translation>
    </message>
    <message>
        <source>Fee = %1</source>
        <translation>Taxa = %1</translation>
    </message>
    <message>
        <source>Current value = %1</source>
        <translation>Valor atual = %1</translation>
    </message>
    <message>
        <source>There are not enough tokens available. Not enough to pay the fee. 
%1
%2</source>
        <translation>Não há tokens suficientes disponíveis. Saldo insuficiente para pagar a taxa. 
%1
%2</translation>
    </message>
    <message>
        <source>There are not enough tokens available, taking into account all commissions. 
%1
%2</source>
        <translation>Não há tokens suficientes disponíveis, considerando todas as taxas. 
%1
%2</translation>
    </message>
    <message>
        <source>Necessary = %1</source>
        <translation>Necessário = %1</translation>
    </message>
    <message>
        <source>Available = %1</source>
        <translation>Disponível = %1</translation>
    </message>
    <message>
        <source>Error. Enter the amount and the rate as numbers</source>
        <translation>Erro. Informe a quantidade e a cotação como números</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limitada</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Mercado</translation>
    </message>
    <message>
        <source>You pay</source>
        <translation>Você paga</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Saldo:</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MÁX</translation>
    </message>
    <message>
        <source>You receive</source>
        <translation>Você recebe</translation>
    </message>
    <message>
        <source>Set to market</source>
        <translation>Usar preço de mercado</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Criar ordem</translation>
    </message>
    <message>
        <source>Limit price is %1% higher than the market. You will be selling your %2 exceedingly cheap</source>
        <translation>O preço limite está %1% acima do mercado. Você venderá seu %2 excessivamente barato</translation>
    </message>
    <message>
        <source>Limit price is %1% lower than the market. You will be selling your %2 exceedingly expensive</source>
        <translation>O preço limite está %1% abaixo do mercado. Você venderá seu %2 excessivamente caro</translation>
    </message>
    <message>
        <source>Pay %1 at rate</source>
        <translation>Pagar %1 à cotação</translation>
    </message>
</context>
<context>
    <name>ExchangeTokenList</name>
    <message>
        <source>Select a token</source>
        <translation>Selecione um token</translation>
    </message>
    <message>
        <source>Search by name</source>
        <translation>Buscar por nome</translation>
    </message>
</context>
<context>
    <name>ExchangeTopPanel</name>
    <message>
        <source>DEX</source>
        <translation>DEX</translation>
    </message>
    <message>
        <source>Wallet: </source>
        <translation>Carteira: </translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Carteiras</translation>
    </message>
    <message>
        <source>Token: </source>
        <translation>Token: </translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhum</translation>
    </message>
    <message>
        <source>Token balance: </source>
        <translation>Saldo do token: </translation>
    </message>
</context>
<context>
    <name>ExpandableFeeWidget</name>
    <message>
        <source>Low</source>
        <translation>Baixa</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Taxa</translation>
    </message>
</context>
<context>
    <name>FailureWords</name>
    <message>
        <source>Nothing was sent: the wallet does not hold enough for the amount and its fees. Lower the amount or add funds, then try again.</source>
        <translation>Nada foi enviado: a carteira não tem o suficiente para o valor e as taxas. Diminua o valor ou adicione fundos e tente novamente.</translation>
    </message>
    <message>
        <source>Nothing was sent: the certificate to sign with could not be read. Check it under Certificates, then try again.</source>
        <translation>Nada foi enviado: não foi possível ler o certificado de assinatura. Verifique-o em Certificados e tente novamente.</translation>
    </message>
    <message>
        <source>The node did not answer in time: the operation may not have gone out. Look at Last actions before you try again.</source>
        <translation>O nó não respondeu a tempo: a operação pode não ter sido enviada. Veja as Últimas ações antes de tentar novamente.</translation>
    </message>
    <message>
        <source>The operation did not go out and nothing was sent. Try again; if it fails again, the log says more.</source>
        <translation>A operação não foi executada e nada foi enviado. Tente novamente; se falhar de novo, o log traz mais detalhes.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node refused the operation (&quot;%1&quot;). Check what you entered and try again.</source>
        <translation>Nada foi enviado: o nó recusou a operação (&quot;%1&quot;). Verifique o que você digitou e tente novamente.</translation>
    </message>
    <message>
        <source>Nothing was sent: the site&apos;s session ended before the transfer went out.</source>
        <translation>Nada foi enviado: a sessão do site terminou antes de a transferência sair.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet could not read the node&apos;s network fee address. Check that the node&apos;s network is set up, then try again.</source>
        <translation>Nada foi enviado: a carteira não conseguiu ler o endereço da taxa de rede do nó. Verifique se a rede do nó está configurada e tente novamente.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet could not read the node&apos;s network fee. Check that the node&apos;s network is set up, then try again.</source>
        <translation>Nada foi enviado: a carteira não conseguiu ler a taxa de rede do nó. Verifique se a rede do nó está configurada e tente novamente.</translation>
    </message>
    <message>
        <source>The node had a fault of its own (HTTP %1) and did not take the operation; nothing you entered is wrong. Try again in a few minutes; if it goes on, the node&apos;s operator has to look at it.</source>
        <translation>O nó teve uma falha própria (HTTP %1) e não aceitou a operação; nada do que você inseriu está errado. Tente de novo em alguns minutos; se continuar, o operador do nó precisa verificar.</translation>
    </message>
    <message>
        <source>The node lists this transfer neither in its mempool nor in its ledger: it may not have been sent. Check the node, then send it again if it is not in the history.</source>
        <translation>O nó não mostra esta transferência nem no seu mempool nem no seu registo: pode não ter sido enviada. Verifique o nó e, se não estiver no histórico, envie-a de novo.</translation>
    </message>
    <message>
        <source>Nothing was sent: the disk that holds the wallet&apos;s data (%1) is full. Free some space on it, then send again.</source>
        <translation>Nada foi enviado: o disco que guarda os dados da carteira (%1) está cheio. Liberte espaço nele e envie de novo.</translation>
    </message>
    <message>
        <source>Nothing was sent: the disk that holds the wallet&apos;s data is full. Free some space on it, then send again.</source>
        <translation>Nada foi enviado: o disco que guarda os dados da carteira está cheio. Liberte espaço nele e envie de novo.</translation>
    </message>
    <message>
        <source>Nothing was sent: the folder that holds the wallet&apos;s data (%1) cannot be written to. Check its permissions or free the disk, then send again.</source>
        <translation>Nada foi enviado: não é possível escrever na pasta que guarda os dados da carteira (%1). Verifique as permissões ou liberte o disco e envie de novo.</translation>
    </message>
    <message>
        <source>Nothing was sent: the folder that holds the wallet&apos;s data cannot be written to. Check its permissions or free the disk, then send again.</source>
        <translation>Nada foi enviado: não é possível escrever na pasta que guarda os dados da carteira. Verifique as permissões ou liberte o disco e envie de novo.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node does not offer this operation (&quot;%1&quot;); nothing you entered is wrong. Check that the node is set up for it (its version and networks), then try again.</source>
        <translation>Nada foi enviado: o nó não oferece esta operação (&quot;%1&quot;); nada do que introduziu está errado. Verifique se o nó está configurado para ela (versão e redes) e tente de novo.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node&apos;s network fee changed to %1 after you approved. Send again to see the new fee and approve it.</source>
        <translation>Nada foi enviado: a taxa de rede do nó mudou para %1 depois da sua aprovação. Envie de novo para ver a nova taxa e aprová-la.</translation>
    </message>
    <message>
        <source>Nothing was sent: the recipient&apos;s address is of another network than the tokens. Check the address and the network, then try again.</source>
        <translation>Nada foi enviado: o endereço do destinatário é de outra rede que não a dos tokens. Verifique o endereço e a rede e tente de novo.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet is locked, so its key could not sign. Unlock the wallet with its password, then send again.</source>
        <translation>Nada foi enviado: a carteira está bloqueada, por isso a sua chave não pôde assinar. Desbloqueie a carteira com a senha e envie de novo.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet stopped the operation before it reached the node (&quot;%1&quot;). Check what you entered and try again.</source>
        <translation>Nada foi enviado: a carteira parou a operação antes de ela chegar ao nó (&quot;%1&quot;). Verifique o que introduziu e tente de novo.</translation>
    </message>
</context>
<context>
    <name>IUIFormatter</name>
    <message>
        <source>Requested by:</source>
        <translation>Solicitado por:</translation>
    </message>
</context>
<context>
    <name>LogicOrders</name>
    <message>
        <source>VPN</source>
        <translation>VPN</translation>
    </message>
    <message>
        <source>DEX Legacy</source>
        <translation>DEX legada</translation>
    </message>
    <message>
        <source>Validator&apos;s fee</source>
        <translation>Taxa do validador</translation>
    </message>
</context>
<context>
    <name>MasterNodeTexts</name>
    <message>
        <source>Certificate verification</source>
        <translation>Verificação do certificado</translation>
    </message>
    <message>
        <source>Creating and verification a certificate</source>
        <translation>Criando e verificando o certificado</translation>
    </message>
    <message>
        <source>Configuring the node</source>
        <translation>Configurando o nó</translation>
    </message>
    <message>
        <source>Rebooting the node</source>
        <translation>Reiniciando o nó</translation>
    </message>
    <message>
        <source>Publishing your node</source>
        <translation>Publicando seu nó</translation>
    </message>
    <message>
        <source>Locking tokens</source>
        <translation>Bloqueando tokens</translation>
    </message>
    <message>
        <source>Requesting to become a master node</source>
        <translation>Solicitando a condição de nó mestre</translation>
    </message>
    <message>
        <source>Creating an order for the validator fee</source>
        <translation>Criando uma ordem para a taxa do validador</translation>
    </message>
    <message>
        <source>Deleting an order</source>
        <translation>Excluindo a ordem</translation>
    </message>
    <message>
        <source>Returning the configuration settings</source>
        <translation>Restaurando as configurações</translation>
    </message>
    <message>
        <source>Return of m-tokens</source>
        <translation>Devolução de m-tokens</translation>
    </message>
    <message>
        <source>Deleting a node</source>
        <translation>Excluindo o nó</translation>
    </message>
    <message>
        <source>Stopping the node</source>
        <translation>Parando o nó</translation>
    </message>
    <message>
        <source>Launching the node</source>
        <translation>Iniciando o nó</translation>
    </message>
    <message>
        <source>There is no certificate name or signature.</source>
        <translation>Não há nome ou assinatura do certificado.</translation>
    </message>
    <message>
        <source>An empty value was specified for freezing m-tokens.</source>
        <translation>Foi especificado um valor vazio para o congelamento de m-tokens.</translation>
    </message>
    <message>
        <source>Other problems. Contact customer support.</source>
        <translation>Outros problemas. Entre em contato com o suporte.</translation>
    </message>
    <message>
        <source>No stake delegate hash found in the mempool.</source>
        <translation>Nenhum hash de delegação de stake encontrado na mempool.</translation>
    </message>
    <message>
        <source>No stake delegate hash found in the queue.</source>
        <translation>Nenhum hash de delegação de stake encontrado na fila.</translation>
    </message>
    <message>
        <source>There are node configuration problems.</source>
        <translation>Há problemas na configuração do nó.</translation>
    </message>
    <message>
        <source>The transaction may have failed.</source>
        <translation>A transação pode ter falhado.</translation>
    </message>
    <message>
        <source>The value of the desired commission was not found.</source>
        <translation>O valor da taxa desejada não foi encontrado.</translation>
    </message>
    <message>
        <source>The transaction was not created.</source>
        <translation>A transação não foi criada.</translation>
    </message>
    <message>
        <source>There was a problem with the detention of tokens, we need to make another attempt.</source>
        <translation>Houve um problema ao reter os tokens; é necessário tentar novamente.</translation>
    </message>
    <message>
        <source>The commission payment order has not been created.</source>
        <translation>A ordem de pagamento da taxa não foi criada.</translation>
    </message>
    <message>
        <source>Couldn&apos;t create a certificate.</source>
        <translation>Não foi possível criar o certificado.</translation>
    </message>
    <message>
        <source>The public key of the certificate was not found.</source>
        <translation>A chave pública do certificado não foi encontrada.</translation>
    </message>
    <message>
        <source>Couldn&apos;t copy the file.</source>
        <translation>Não foi possível copiar o arquivo.</translation>
    </message>
    <message>
        <source>Other problems.</source>
        <translation>Outros problemas.</translation>
    </message>
    <message>
        <source>The list of nodes has not been received.</source>
        <translation>A lista de nós não foi recebida.</translation>
    </message>
    <message>
        <source>I couldn&apos;t add a node.</source>
        <translation>Não foi possível adicionar o nó.</translation>
    </message>
    <message>
        <source>There was a problem with the return of tokens.</source>
        <translation>Houve um problema na devolução dos tokens.</translation>
    </message>
    <message>
        <source>No stake invalidate hash found in the mempool.</source>
        <translation>Nenhum hash de invalidação de stake encontrado na mempool.</translation>
    </message>
    <message>
        <source>Problems with stopping the node.</source>
        <translation>Problemas ao parar o nó.</translation>
    </message>
    <message>
        <source>There is a problem with launching the node. You may not have confirmed the launch.</source>
        <translation>Há um problema ao iniciar o nó. Talvez você não tenha confirmado a inicialização.</translation>
    </message>
    <message>
        <source>The previous master node has not been registered yet.</source>
        <translation>O nó mestre anterior ainda não foi registrado.</translation>
    </message>
    <message>
        <source>The certificate name is not specified correctly</source>
        <translation>O nome do certificado não foi especificado corretamente</translation>
    </message>
    <message>
        <source>There is no path to the certificate.</source>
        <translation>Não há caminho para o certificado.</translation>
    </message>
    <message>
        <source>The wallet name is not specified.</source>
        <translation>O nome da carteira não foi especificado.</translation>
    </message>
    <message>
        <source>This wallet name was not found in the list of wallets.</source>
        <translation>Este nome de carteira não foi encontrado na lista de carteiras.</translation>
    </message>
    <message>
        <source>You need to unlock your wallet.</source>
        <translation>Você precisa desbloquear sua carteira.</translation>
    </message>
    <message>
        <source>The wallet must belong to the node.</source>
        <translation>A carteira deve pertencer ao nó.</translation>
    </message>
    <message>
        <source>At least 100000 $%1 ready for staking or at least 100 %2 (received for prior stakes in total of at least 100000 $%1)</source>
        <translation>Pelo menos 100000 $%1 prontos para staking ou pelo menos 100 %2 (recebidos por stakes anteriores de no mínimo 100000 $%1 no total)</translation>
    </message>
    <message>
        <source>At least 10000 $%1 ready for staking or at least 10 %2 (received for prior stakes in total of at least 10000 $%1)</source>
        <translation>Pelo menos 10000 $%1 prontos para staking ou pelo menos 10 %2 (recebidos por stakes anteriores de no mínimo 10000 $%1 no total)</translation>
    </message>
    <message>
        <source>The specified value is less than the minimum required.</source>
        <translation>O valor especificado é menor que o mínimo exigido.</translation>
    </message>
    <message>
        <source>The balance is less than the stake you entered.</source>
        <translation>O saldo é menor do que o stake que introduziu.</translation>
    </message>
    <message>
        <source>Your node is not in the network&apos;s node list yet. Retry in a few minutes, or cancel the registration.</source>
        <translation>O seu nó ainda não está na lista de nós da rede. Tente novamente dentro de alguns minutos ou cancele o registo.</translation>
    </message>
    <message>
        <source>The wallet could not read the node&apos;s state.</source>
        <translation>A carteira não conseguiu ler o estado do nó.</translation>
    </message>
    <message>
        <source>The node&apos;s configuration could not be written.</source>
        <translation>Não foi possível gravar a configuração do nó.</translation>
    </message>
    <message>
        <source>The stake amount cannot be read.</source>
        <translation>Não é possível ler o valor do stake.</translation>
    </message>
    <message>
        <source>The stake to return was not found in the registration.</source>
        <translation>O stake a devolver não foi encontrado no registo.</translation>
    </message>
    <message>
        <source>The stake transaction was not confirmed in time. Retry to keep following it.</source>
        <translation>A transação do stake não foi confirmada a tempo. Tente novamente para continuar a acompanhá-la.</translation>
    </message>
    <message>
        <source>The node&apos;s configuration can only be changed for the node on this computer, in local node mode.</source>
        <translation>A configuração só pode ser alterada para o nó deste computador, no modo de nó local.</translation>
    </message>
    <message>
        <source>The node did not answer in time.</source>
        <translation>O nó não respondeu a tempo.</translation>
    </message>
    <message>
        <source>The network has not accepted your node as a master node yet. Retry to keep waiting, or cancel the registration.</source>
        <translation>A rede ainda não aceitou o seu nó como nó mestre. Tente novamente para continuar a aguardar ou cancele o registo.</translation>
    </message>
    <message>
        <source>The node&apos;s record could not be removed from the network&apos;s node list.</source>
        <translation>Não foi possível remover o registo do nó da lista de nós da rede.</translation>
    </message>
    <message>
        <source>The stake transaction was rejected.</source>
        <translation>A transação do stake foi rejeitada.</translation>
    </message>
</context>
<context>
    <name>NetworkWords</name>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Offline — not connected to the network</source>
        <translation>Offline — sem conexão com a rede</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Iniciando</translation>
    </message>
    <message>
        <source>Preparing to connect</source>
        <translation>Preparando a conexão</translation>
    </message>
    <message>
        <source>Connecting to other nodes</source>
        <translation>Conectando a outros nós</translation>
    </message>
    <message>
        <source>Connected to other nodes</source>
        <translation>Conectado a outros nós</translation>
    </message>
    <message>
        <source>Asking for a network address</source>
        <translation>Pedindo um endereço de rede</translation>
    </message>
    <message>
        <source>Catching up with the network</source>
        <translation>Sincronizando com a rede</translation>
    </message>
    <message>
        <source>Not known: the node did not say</source>
        <translation>Desconhecido: o nó não o indicou</translation>
    </message>
    <message>
        <source>Not known (the node says &quot;%1&quot;)</source>
        <translation>Desconhecido (o nó indica &quot;%1&quot;)</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Go online</source>
        <translation>Conectar à rede</translation>
    </message>
    <message>
        <source>Go offline</source>
        <translation>Desconectar da rede</translation>
    </message>
</context>
<context>
    <name>NewSharedFundsRightPanel</name>
    <message>
        <source>New shared funds</source>
        <translation>Novo fundo compartilhado</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>OrderBook</name>
    <message>
        <source>Order book</source>
        <translation>Livro de ofertas</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Bids</source>
        <translation>Compras</translation>
    </message>
    <message>
        <source>Asks</source>
        <translation>Vendas</translation>
    </message>
    <message>
        <source>Buy %1%</source>
        <translation>Compra %1%</translation>
    </message>
    <message>
        <source>Sell %1%</source>
        <translation>Venda %1%</translation>
    </message>
    <message>
        <source>Price(%1)</source>
        <translation>Preço(%1)</translation>
    </message>
    <message>
        <source>Amount(%1)</source>
        <translation>Quantidade(%1)</translation>
    </message>
    <message>
        <source>Total(%1)</source>
        <translation>Total(%1)</translation>
    </message>
    <message>
        <source>No orders available</source>
        <translation>Nenhuma ordem disponível</translation>
    </message>
</context>
<context>
    <name>OrderDetailsPopup</name>
    <message>
        <source>Order Created</source>
        <translation>Ordem criada</translation>
    </message>
    <message>
        <source>Order Closed</source>
        <translation>Ordem fechada</translation>
    </message>
    <message>
        <source>Order Updated</source>
        <translation>Ordem atualizada</translation>
    </message>
    <message>
        <source>Market Fill</source>
        <translation>Execução a mercado</translation>
    </message>
    <message>
        <source>Partial Fill</source>
        <translation>Execução parcial</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash copiado</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Comprar</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Vender</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Na fila</translation>
    </message>
    <message>
        <source>Initial Amount</source>
        <translation>Quantidade inicial</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Receber</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Restante</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Cotação</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>Operações</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Executada</translation>
    </message>
    <message>
        <source>Remaining: %1 %2</source>
        <translation>Restante: %1 %2</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelada</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Concluída</translation>
    </message>
    <message>
        <source>No transactions found</source>
        <translation>Nenhuma transação encontrada</translation>
    </message>
    <message>
        <source>Final Amount</source>
        <translation>Quantidade final</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
</context>
<context>
    <name>OrderForm</name>
    <message>
        <source>Please select network.</source>
        <translation>Selecione a rede.</translation>
    </message>
    <message>
        <source>Please input price.</source>
        <translation>Informe o preço.</translation>
    </message>
    <message>
        <source>Please input amount units.</source>
        <translation>Informe a quantidade de unidades.</translation>
    </message>
    <message>
        <source>Please input node address in selected network: </source>
        <translation>Informe o endereço do nó na rede selecionada: </translation>
    </message>
    <message>
        <source>Please select certifiacte.</source>
        <translation>Selecione o certificado.</translation>
    </message>
    <message>
        <source>Please input region.</source>
        <translation>Informe a região.</translation>
    </message>
    <message>
        <source>Please select continent.</source>
        <translation>Selecione o continente.</translation>
    </message>
    <message>
        <source>Please input fee value.</source>
        <translation>Informe o valor da taxa.</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Direção</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preço</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Localização</translation>
    </message>
    <message>
        <source>Node address</source>
        <translation>Endereço do nó</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Executada</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Cotação</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Criada</translation>
    </message>
    <message>
        <source>Order Type</source>
        <translation>Tipo de ordem</translation>
    </message>
    <message>
        <source>Date copied</source>
        <translation>Data copiada</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash copiado</translation>
    </message>
    <message>
        <source>Amount copied</source>
        <translation>Quantidade copiada</translation>
    </message>
    <message>
        <source>Buy Token</source>
        <translation>Token de compra</translation>
    </message>
    <message>
        <source>Sell Token</source>
        <translation>Token de venda</translation>
    </message>
    <message>
        <source>Rate copied</source>
        <translation>Cotação copiada</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Unidades</translation>
    </message>
    <message>
        <source>Price copied</source>
        <translation>Preço copiado</translation>
    </message>
    <message>
        <source>Price Token</source>
        <translation>Token de preço</translation>
    </message>
    <message>
        <source>Price Unit</source>
        <translation>Unidade de preço</translation>
    </message>
    <message>
        <source>Node Location</source>
        <translation>Localização do nó</translation>
    </message>
    <message>
        <source>Location copied</source>
        <translation>Localização copiada</translation>
    </message>
    <message>
        <source>Node Address</source>
        <translation>Endereço do nó</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
</context>
<context>
    <name>OrdersTabs</name>
    <message>
        <source>No orders</source>
        <translation>Nenhuma ordem</translation>
    </message>
    <message>
        <source>No trades</source>
        <translation>Sem negociações</translation>
    </message>
    <message>
        <source>No active orders</source>
        <translation>Nenhuma ordem ativa</translation>
    </message>
    <message>
        <source>No order history</source>
        <translation>Sem histórico de ordens</translation>
    </message>
    <message>
        <source>No migration orders</source>
        <translation>Nenhuma ordem de migração</translation>
    </message>
    <message>
        <source>Min </source>
        <translation>Mín. </translation>
    </message>
    <message>
        <source>% from origin</source>
        <translation>% da origem</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Mín.</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Qualquer</translation>
    </message>
    <message>
        <source>Creating</source>
        <translation>Criando</translation>
    </message>
    <message>
        <source>Removing</source>
        <translation>Removendo</translation>
    </message>
    <message>
        <source>Migrating</source>
        <translation>Migrando</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Pendente</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash copiado</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Concluída</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelada</translation>
    </message>
    <message>
        <source>Partial</source>
        <translation>Parcial</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Ativa</translation>
    </message>
    <message>
        <source>All orders</source>
        <translation>Todas as ordens</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Minhas ordens</translation>
    </message>
    <message>
        <source>Trade history</source>
        <translation>Negociações</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Comprar</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Vender</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Ambos</translation>
    </message>
    <message>
        <source>Cancel all orders</source>
        <translation>Cancelar todas as ordens</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Migration</source>
        <translation>Migração</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>Pagar</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Disponível</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Receber</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Cotação</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Ação</translation>
    </message>
    <message>
        <source>in queue</source>
        <translation>na fila</translation>
    </message>
    <message>
        <source>in mempool</source>
        <translation>na mempool</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Na fila</translation>
    </message>
    <message>
        <source>Mempool</source>
        <translation>Mempool</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>Compra</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>This is my order</source>
        <translation>Esta é minha ordem</translation>
    </message>
    <message>
        <source>Operation performed on another device. Insufficient data.</source>
        <translation>Operação realizada em outro dispositivo. Dados insuficientes.</translation>
    </message>
    <message>
        <source>Migrate</source>
        <translation>Migrar</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Fill policy</source>
        <translation>Regra de execução</translation>
    </message>
    <message>
        <source>VLScan</source>
        <translation>VLScan</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
</context>
<context>
    <name>PendingWindrawalsSharedFundsRightPanel</name>
    <message>
        <source>Pending withdrawals</source>
        <translation>Saques pendentes</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>PendingWithdrawalsSharedFundsBottomScreen</name>
    <message>
        <source>Pending Withdrawals</source>
        <translation>Saques pendentes</translation>
    </message>
</context>
<context>
    <name>PopupBatchTransaction</name>
    <message>
        <source>Invalid recipient address</source>
        <translation>Endereço do destinatário inválido</translation>
    </message>
    <message>
        <source>Enter an amount greater than zero</source>
        <translation>Informe um valor maior que zero</translation>
    </message>
    <message>
        <source>Not enough funds to pay the fee</source>
        <translation>Fundos insuficientes para pagar a taxa</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Taxa não encontrada</translation>
    </message>
    <message>
        <source>No funds of this token</source>
        <translation>Sem fundos deste token</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Balance: %1 %2</source>
        <translation>Saldo: %1 %2</translation>
    </message>
    <message>
        <source>Recipient address</source>
        <translation>Endereço do destinatário</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>Add recipient</source>
        <translation>Incluir destinatário</translation>
    </message>
    <message>
        <source>Network fee: </source>
        <translation>Taxa de rede: </translation>
    </message>
    <message>
        <source>Validator fee: </source>
        <translation>Taxa do validador: </translation>
    </message>
    <message>
        <source>Transfer queued</source>
        <translation>Transferência na fila</translation>
    </message>
    <message>
        <source>Transfer sent</source>
        <translation>Transferência enviada</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Recipient %1</source>
        <translation>Destinatário %1</translation>
    </message>
    <message>
        <source>Remove recipient %1</source>
        <translation>Remover destinatário %1</translation>
    </message>
    <message>
        <source>The amounts add up to more than any balance can hold.</source>
        <translation>A soma dos valores é maior do que qualquer saldo pode conter.</translation>
    </message>
    <message>
        <source>Not enough %1 to pay the fee: the fee is %2 %1, the balance is %3 %1.</source>
        <translation>%1 insuficiente para pagar a taxa: a taxa é %2 %1, o saldo é %3 %1.</translation>
    </message>
    <message>
        <source>Not enough %1: the transfer and its fee need %2 %1, the balance is %3 %1.</source>
        <translation>%1 insuficiente: a transferência com a taxa precisa de %2 %1, o saldo é %3 %1.</translation>
    </message>
    <message>
        <source>Not enough %1: the transfer needs %2 %1, the balance is %3 %1.</source>
        <translation>%1 insuficiente: a transferência precisa de %2 %1, o saldo é %3 %1.</translation>
    </message>
    <message>
        <source>The wallet holds no tokens on %1: choose another network, or receive tokens on this one first.</source>
        <translation>A carteira não tem tokens em %1: escolha outra rede ou receba tokens nesta primeiro.</translation>
    </message>
    <message>
        <source>This address is of %1, not %2</source>
        <translation>Este endereço é da rede %1, não da %2</translation>
    </message>
</context>
<context>
    <name>PopupInfoPanel</name>
    <message>
        <source>System information</source>
        <translation>Informações do sistema</translation>
    </message>
    <message>
        <source>MAC address: </source>
        <translation>Endereço MAC: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>Carga da CPU: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Uso de memória: </translation>
    </message>
    <message>
        <source>System uptime: </source>
        <translation>Uptime do sistema: </translation>
    </message>
    <message>
        <source>Wallet uptime: </source>
        <translation>Uptime da carteira: </translation>
    </message>
    <message>
        <source>Memory: </source>
        <translation>Memória: </translation>
    </message>
    <message>
        <source>Memory free: </source>
        <translation>Memória livre: </translation>
    </message>
    <message>
        <source>Node version: </source>
        <translation>Versão do nó: </translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Uptime do nó: </translation>
    </message>
    <message>
        <source>Node status: </source>
        <translation>Status do nó: </translation>
    </message>
    <message>
        <source>Node RSS: </source>
        <translation>RSS do nó: </translation>
    </message>
    <message>
        <source>Log size: </source>
        <translation>Tamanho do log: </translation>
    </message>
    <message>
        <source>DB size: </source>
        <translation>Tamanho do BD: </translation>
    </message>
    <message>
        <source>Chain size: </source>
        <translation>Tamanho da cadeia: </translation>
    </message>
</context>
<context>
    <name>PopupRefillSharedFundsTransaction</name>
    <message>
        <source>Refill shared funds</source>
        <translation>Recarregar fundo compartilhado</translation>
    </message>
</context>
<context>
    <name>PopupWithdrawalSharedFundsTransaction</name>
    <message>
        <source>Request withdrawal</source>
        <translation>Solicitar saque</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; is already running.</source>
        <translation>O aplicativo &apos;%1&apos; já está em execução.</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: %2.</source>
        <translation>O aplicativo &apos;%1&apos; não pode iniciar: %2.</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: the path of its data folder is too long for this system (%2).</source>
        <translation>O aplicativo &apos;%1&apos; não pode iniciar: o caminho da sua pasta de dados é longo demais para este sistema (%2).</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: its single-instance lock %2 cannot be opened (%3).</source>
        <translation>A aplicação &apos;%1&apos; não pode iniciar: o seu bloqueio de instância única %2 não pode ser aberto (%3).</translation>
    </message>
</context>
<context>
    <name>QueuedWriteProcessor</name>
    <message>
        <source>Wallet data is not available</source>
        <translation>Os dados da carteira não estão disponíveis</translation>
    </message>
    <message>
        <source>Network is empty</source>
        <translation>A rede não foi indicada</translation>
    </message>
    <message>
        <source>Network %1 not found</source>
        <translation>Rede %1 não encontrada</translation>
    </message>
    <message>
        <source>Wallet address is empty</source>
        <translation>O endereço da carteira não foi indicado</translation>
    </message>
    <message>
        <source>Wallet address not found</source>
        <translation>Endereço da carteira não encontrado</translation>
    </message>
    <message>
        <source>Wallet not found for address</source>
        <translation>Nenhuma carteira encontrada para este endereço</translation>
    </message>
    <message>
        <source>Wallet %1 not found</source>
        <translation>Carteira %1 não encontrada</translation>
    </message>
    <message>
        <source>Address %1 does not belong to wallet %2</source>
        <translation>O endereço %1 não pertence à carteira %2</translation>
    </message>
    <message>
        <source>Access to wallet %1 is not allowed</source>
        <translation>O acesso à carteira %1 não é permitido</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Taxa não encontrada</translation>
    </message>
    <message>
        <source>Transaction cancelled</source>
        <translation>Transação cancelada</translation>
    </message>
    <message>
        <source>You cancelled the transaction</source>
        <translation>Cancelou a transação</translation>
    </message>
    <message>
        <source>The node&apos;s network fee changed from %1 to %2 %3 after the form read it. Nothing is signed yet: check the new fee, then confirm again.</source>
        <translation>A taxa de rede do nó mudou de %1 para %2 %3 depois que o formulário a leu. Nada foi assinado ainda: verifique a nova taxa e confirme de novo.</translation>
    </message>
    <message>
        <source>The wallet %1 is locked: its key cannot sign. Unlock it with its password (Wallet, then Unlock) and this approval can be confirmed.</source>
        <translation>A carteira %1 está bloqueada: a sua chave não pode assinar. Desbloqueie-a com a senha (Carteira, depois Desbloquear) e esta aprovação poderá ser confirmada.</translation>
    </message>
    <message>
        <source>The wallet %1 is locked: its key cannot sign. Unlock it with its password (Wallet, then Unlock), then ask again.</source>
        <translation>A carteira %1 está bloqueada: a sua chave não pode assinar. Desbloqueie-a com a senha (Carteira, depois Desbloquear) e peça de novo.</translation>
    </message>
</context>
<context>
    <name>RefillBottomScreen</name>
    <message>
        <source>Refill shared funds</source>
        <translation>Recarregar fundo compartilhado</translation>
    </message>
</context>
<context>
    <name>RightStackView</name>
    <message>
        <source>Top up</source>
        <translation>Recarregar</translation>
    </message>
    <message>
        <source>Refund</source>
        <translation>Reembolso</translation>
    </message>
    <message>
        <source>Receipts</source>
        <translation>Recibos</translation>
    </message>
</context>
<context>
    <name>SharedFundsActionsContent</name>
    <message>
        <source>Tag: </source>
        <translation>Tag: </translation>
    </message>
    <message>
        <source>Shared fund actions</source>
        <translation>Ações do fundo compartilhado</translation>
    </message>
    <message>
        <source>Refill</source>
        <translation>Recarregar</translation>
    </message>
    <message>
        <source>Request withdrawal</source>
        <translation>Solicitar saque</translation>
    </message>
    <message>
        <source>Pending withdrawals </source>
        <translation>Saques pendentes </translation>
    </message>
    <message>
        <source>Verificators </source>
        <translation>Verificadores </translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>SharedFundsCreateForm</name>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Input the shared fund tag</source>
        <translation>Informe a tag do fundo compartilhado</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Carteira</translation>
    </message>
    <message>
        <source>Add funds</source>
        <translation>Adicionar fundos</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Saldo: </translation>
    </message>
    <message>
        <source>Verificators</source>
        <translation>Verificadores</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>Add me as verificator</source>
        <translation>Adicionar-me como verificador</translation>
    </message>
    <message>
        <source>Add wallet address</source>
        <translation>Incluir endereço de carteira</translation>
    </message>
    <message>
        <source>Add another address</source>
        <translation>Incluir outro endereço</translation>
    </message>
    <message>
        <source>Signature threshold</source>
        <translation>Limite de assinaturas</translation>
    </message>
    <message>
        <source>Minimum required signatures</source>
        <translation>Mínimo de assinaturas exigidas</translation>
    </message>
    <message>
        <source>Create shared fund</source>
        <translation>Criar fundo compartilhado</translation>
    </message>
    <message>
        <source>Copy the address of verificator %1</source>
        <translation>Copiar o endereço do verificador %1</translation>
    </message>
    <message>
        <source>Remove verificator %1</source>
        <translation>Remover o verificador %1</translation>
    </message>
</context>
<context>
    <name>SharedFundsDetailsContent</name>
    <message>
        <source>Address</source>
        <translation>Endereço</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>Tx Hash</source>
        <translation>Hash da TX</translation>
    </message>
    <message>
        <source>Tx Hash Final</source>
        <translation>Hash final da TX</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Saldo</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Creator Address</source>
        <translation>Endereço do criador</translation>
    </message>
    <message>
        <source>Signature Treshhold</source>
        <translation>Limite de assinaturas</translation>
    </message>
    <message>
        <source>Verificators</source>
        <translation>Verificadores</translation>
    </message>
    <message>
        <source>Waiting Operations Count</source>
        <translation>Nº de operações em espera</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>Waiting Operations Hashes</source>
        <translation>Hashes das operações em espera</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash copiado</translation>
    </message>
    <message>
        <source>Owner Addresses</source>
        <translation>Endereços dos titulares</translation>
    </message>
    <message>
        <source>Copy info</source>
        <translation>Copiar dados</translation>
    </message>
    <message>
        <source>Details copied</source>
        <translation>Detalhes copiados</translation>
    </message>
</context>
<context>
    <name>SharedFundsDoneContent</name>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>SharedFundsList</name>
    <message>
        <source>Wallet address: </source>
        <translation>Endereço da carteira: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>Tag:</translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>Endereço: </translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Saldo:</translation>
    </message>
    <message>
        <source>Verificators:</source>
        <translation>Verificadores:</translation>
    </message>
    <message>
        <source>Signature threshold:</source>
        <translation>Limite de assinaturas:</translation>
    </message>
</context>
<context>
    <name>SharedFundsLogic</name>
    <message>
        <source>&lt;tag is empty&gt;</source>
        <translation>&lt;tag vazia&gt;</translation>
    </message>
    <message>
        <source>Invalid wallet address</source>
        <translation>Endereço de carteira inválido</translation>
    </message>
    <message>
        <source>Tag is required</source>
        <translation>A tag é obrigatória</translation>
    </message>
    <message>
        <source>Network must be selected</source>
        <translation>É necessário selecionar a rede</translation>
    </message>
    <message>
        <source>Wallet must be selected</source>
        <translation>É necessário selecionar a carteira</translation>
    </message>
    <message>
        <source>Selected wallet must be activated</source>
        <translation>A carteira selecionada deve estar ativada</translation>
    </message>
    <message>
        <source>Cannot get wallet address for selected network</source>
        <translation>Não foi possível obter o endereço da carteira para a rede selecionada</translation>
    </message>
    <message>
        <source>Amount is required</source>
        <translation>O valor é obrigatório</translation>
    </message>
    <message>
        <source>Token is not selected</source>
        <translation>Nenhum token selecionado</translation>
    </message>
    <message>
        <source>At least one verificator address is required</source>
        <translation>É necessário pelo menos um endereço de verificador</translation>
    </message>
    <message>
        <source>Signature threshold is required</source>
        <translation>O limite de assinaturas é obrigatório</translation>
    </message>
    <message>
        <source>Valid positive signature threshold is required</source>
        <translation>É necessário um limite de assinaturas válido e positivo</translation>
    </message>
    <message>
        <source>Signature threshold cannot exceed number of verificators</source>
        <translation>O limite de assinaturas não pode exceder o número de verificadores</translation>
    </message>
    <message>
        <source>Error processing network information</source>
        <translation>Erro ao processar as informações da rede</translation>
    </message>
    <message>
        <source>Not enough available tokens. Maximum value with fee = %1.</source>
        <translation>Tokens disponíveis insuficientes. Valor máximo com taxa = %1.</translation>
    </message>
    <message>
        <source>Not enough available tokens for fee. Balance = %1. Current fee value = %2</source>
        <translation>Tokens disponíveis insuficientes para a taxa. Saldo = %1. Valor atual da taxa = %2</translation>
    </message>
    <message>
        <source>No tokens for create transaction</source>
        <translation>Não há tokens para criar a transação</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erro desconhecido</translation>
    </message>
    <message>
        <source>Network is not available</source>
        <translation>A rede não está disponível</translation>
    </message>
    <message>
        <source>Transaction hash is not available</source>
        <translation>O hash da transação não está disponível</translation>
    </message>
    <message>
        <source>Selected wallet not found</source>
        <translation>Carteira selecionada não encontrada</translation>
    </message>
    <message>
        <source>Valid refill amount is required</source>
        <translation>É necessário um valor de recarga válido</translation>
    </message>
    <message>
        <source>Invalid refill amount</source>
        <translation>Valor de recarga inválido</translation>
    </message>
    <message>
        <source>Not enough tokens for refill. Balance = %1. Required = %2</source>
        <translation>Tokens insuficientes para a recarga. Saldo = %1. Exigido = %2</translation>
    </message>
    <message>
        <source>Insufficient funds for transaction</source>
        <translation>Fundos insuficientes para a transação</translation>
    </message>
    <message>
        <source>At least one recipient is required</source>
        <translation>É necessário pelo menos um destinatário</translation>
    </message>
    <message>
        <source>Recipient address is required for recipient #</source>
        <translation>O endereço é obrigatório para o destinatário #</translation>
    </message>
    <message>
        <source>Invalid recipient address format for recipient #</source>
        <translation>Formato de endereço inválido para o destinatário #</translation>
    </message>
    <message>
        <source>Valid amount is required for recipient #</source>
        <translation>É necessário um valor válido para o destinatário #</translation>
    </message>
    <message>
        <source>Invalid amount for recipient #</source>
        <translation>Valor inválido para o destinatário #</translation>
    </message>
    <message>
        <source>Total amount must be greater than zero</source>
        <translation>O valor total deve ser maior que zero</translation>
    </message>
    <message>
        <source>Insufficient shared funds balance. Available: %1 %2, Requested: %3 %2</source>
        <translation>Saldo do fundo compartilhado insuficiente. Disponível: %1 %2, solicitado: %3 %2</translation>
    </message>
    <message>
        <source>Not enough tokens for fee. Balance = %1. Required fee = %2</source>
        <translation>Tokens insuficientes para a taxa. Saldo = %1. Taxa exigida = %2</translation>
    </message>
    <message>
        <source>Insufficient funds for transaction fee</source>
        <translation>Fundos insuficientes para a taxa da transação</translation>
    </message>
    <message>
        <source>Sign error</source>
        <translation>Erro de assinatura</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Na fila</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>Assinado</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>O valor é grande demais</translation>
    </message>
</context>
<context>
    <name>SharedFundsOwners</name>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
</context>
<context>
    <name>SharedFundsPendingContent</name>
    <message>
        <source>Sign error</source>
        <translation>Erro de assinatura</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>Assinado</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Saída</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Data/hora:</translation>
    </message>
    <message>
        <source>Verificators:</source>
        <translation>Verificadores:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Endereço:</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>Assinar</translation>
    </message>
    <message>
        <source>You have already signed</source>
        <translation>Você já assinou</translation>
    </message>
</context>
<context>
    <name>SharedFundsRefillForm</name>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MÁX</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Saldo: </translation>
    </message>
    <message>
        <source>Validator fee</source>
        <translation>Taxa do validador</translation>
    </message>
    <message>
        <source>Fee cannot be set above maximum: %1</source>
        <translation>A taxa não pode ser maior que o máximo: %1</translation>
    </message>
    <message>
        <source>Fee cannot be set below minimum: %1</source>
        <translation>A taxa não pode ser menor que o mínimo: %1</translation>
    </message>
    <message>
        <source>Refill</source>
        <translation>Recarregar</translation>
    </message>
</context>
<context>
    <name>SharedFundsScreen</name>
    <message>
        <source>Create shared fund</source>
        <translation>Criar fundo compartilhado</translation>
    </message>
    <message>
        <source>Id queue:
</source>
        <translation>ID da fila:
</translation>
    </message>
    <message>
        <source>Id queue copied</source>
        <translation>ID da fila copiado</translation>
    </message>
    <message>
        <source> address: </source>
        <translation> – endereço: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>Show less shared funds</source>
        <translation>Mostrar menos fundos</translation>
    </message>
    <message>
        <source>Show all shared funds</source>
        <translation>Mostrar todos os fundos</translation>
    </message>
    <message>
        <source>Shared Fund
Placed to queue</source>
        <translation>Fundo compartilhado
colocado na fila</translation>
    </message>
    <message>
        <source>Shared fund
Created successfully!</source>
        <translation>Fundo compartilhado
criado com sucesso!</translation>
    </message>
    <message>
        <source>Shared fund
Creating error</source>
        <translation>Fundo compartilhado
erro ao criar</translation>
    </message>
    <message>
        <source>Address:
</source>
        <translation>Endereço:
</translation>
    </message>
    <message>
        <source>Refill
Placed to queue</source>
        <translation>Recarga
colocada na fila</translation>
    </message>
    <message>
        <source>Refill
Successfully!</source>
        <translation>Recarga
concluída!</translation>
    </message>
    <message>
        <source>Refill
Error!</source>
        <translation>Recarga
Erro!</translation>
    </message>
    <message>
        <source>Hash:
</source>
        <translation>Hash:
</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash copiado</translation>
    </message>
    <message>
        <source>Shared funds
Placed to queue</source>
        <translation>Fundos compartilhados
colocados na fila</translation>
    </message>
    <message>
        <source>Shared funds
Created successfully!</source>
        <translation>Fundos compartilhados
criados com sucesso!</translation>
    </message>
    <message>
        <source>Shared funds
Error create!</source>
        <translation>Fundos compartilhados
erro ao criar!</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Copiar o endereço em %1</translation>
    </message>
</context>
<context>
    <name>SharedFundsVerificatorsContent</name>
    <message>
        <source> total</source>
        <translation> no total</translation>
    </message>
</context>
<context>
    <name>SharedFundsWithdrawalForm</name>
    <message>
        <source>Invalid wallet address</source>
        <translation>Endereço de carteira inválido</translation>
    </message>
    <message>
        <source>No valid recipients found</source>
        <translation>Nenhum destinatário válido encontrado</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>One or more recipient addresses belong to a shared fund. Sending tokens to a shared fund address may result in loss of funds. Do you want to continue?</source>
        <translation>Um ou mais endereços de destinatário pertencem a um fundo compartilhado. Enviar tokens para o endereço de um fundo compartilhado pode resultar em perda de fundos. Deseja continuar?</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <source>Select from address book</source>
        <translation>Selecionar da agenda de endereços</translation>
    </message>
    <message>
        <source>Scan QR code with camera</source>
        <translation>Escanear código QR com a câmera</translation>
    </message>
    <message>
        <source>Scan QR from file</source>
        <translation>Escanear QR de um arquivo</translation>
    </message>
    <message>
        <source>Recipient address list</source>
        <translation>Lista de endereços de destinatários</translation>
    </message>
    <message>
        <source>Hide addresses</source>
        <translation>Ocultar endereços</translation>
    </message>
    <message>
        <source>Show more addresses</source>
        <translation>Mostrar mais endereços</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Valor total</translation>
    </message>
    <message>
        <source>Equal</source>
        <translation>Igual</translation>
    </message>
    <message>
        <source>Equal split</source>
        <translation>Divisão igual</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Custom amounts</source>
        <translation>Valores personalizados</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MÁX</translation>
    </message>
    <message>
        <source>Each gets: </source>
        <translation>Cada um recebe: </translation>
    </message>
    <message>
        <source>Each address will receive: </source>
        <translation>Cada endereço receberá: </translation>
    </message>
    <message>
        <source>Total amount: </source>
        <translation>Valor total: </translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Saldo: </translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>O valor é grande demais</translation>
    </message>
    <message>
        <source>Copy the shared fund&apos;s address</source>
        <translation>Copiar o endereço do fundo compartilhado</translation>
    </message>
    <message>
        <source>Recipient address</source>
        <translation>Endereço do destinatário</translation>
    </message>
    <message>
        <source>Add recipient</source>
        <translation>Incluir destinatário</translation>
    </message>
</context>
<context>
    <name>ShellLogic</name>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
    <message>
        <source>dApp:</source>
        <translation>dApp:</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Descrição:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificado:</translation>
    </message>
    <message>
        <source>Methods:</source>
        <translation>Métodos:</translation>
    </message>
    <message>
        <source>Session lifetime:</source>
        <translation>Duração da sessão:</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n dia</numerusform>
            <numerusform>%n dias</numerusform>
        </translation>
    </message>
    <message>
        <source>Approve</source>
        <translation>Aprovar</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Rejeitar</translation>
    </message>
    <message>
        <source>Requested by:</source>
        <translation>Solicitado por:</translation>
    </message>
    <message>
        <source>%1 (as the dApp claims; not verified)</source>
        <translation>%1 (segundo a dApp; não verificado)</translation>
    </message>
    <message>
        <source>Unknown (not verified)</source>
        <translation>Desconhecido (não verificado)</translation>
    </message>
    <message>
        <source>A program on this computer (no web page)</source>
        <translation>Um programa neste computador (não uma página web)</translation>
    </message>
    <message>
        <source>shares its name with another site</source>
        <translation>partilha o nome com outro site</translation>
    </message>
    <message>
        <source>Networks:</source>
        <translation>Redes:</translation>
    </message>
    <message>
        <source>Wallets:</source>
        <translation>Carteiras:</translation>
    </message>
    <message>
        <source>None with an address on these networks</source>
        <translation>Nenhuma com endereço nestas redes</translation>
    </message>
    <message>
        <source>Access:</source>
        <translation>Acesso:</translation>
    </message>
    <message>
        <source>It can read these wallets and networks (addresses, balances, history, orders) and ask you to sign; nothing is signed or sent without your approval.</source>
        <translation>Poderá ler estas carteiras e redes (endereços, saldos, histórico, ordens) e pedir-lhe que assine; nada é assinado nem enviado sem a sua aprovação.</translation>
    </message>
</context>
<context>
    <name>StatsRow</name>
    <message>
        <source>Select pair</source>
        <translation>Selecione o par</translation>
    </message>
    <message>
        <source>24h Change</source>
        <translation>Variação 24h</translation>
    </message>
    <message>
        <source>24h Max</source>
        <translation>Máx. 24h</translation>
    </message>
    <message>
        <source>24h Min</source>
        <translation>Mín. 24h</translation>
    </message>
    <message>
        <source>24h Vol</source>
        <translation>Vol. 24h</translation>
    </message>
</context>
<context>
    <name>TextDetailsTx</name>
    <message>
        <source>Copy %1</source>
        <translation>Copiar %1</translation>
    </message>
</context>
<context>
    <name>TokenSelectorPopup</name>
    <message>
        <source>Select token</source>
        <translation>Selecione o token</translation>
    </message>
    <message>
        <source>Search token...</source>
        <translation>Buscar token...</translation>
    </message>
    <message>
        <source>Pairs with: %1</source>
        <translation>Pares com: %1</translation>
    </message>
    <message>
        <source>No tokens found</source>
        <translation>Nenhum token encontrado</translation>
    </message>
    <message>
        <source>No tokens available</source>
        <translation>Nenhum token disponível</translation>
    </message>
</context>
<context>
    <name>TrackedNodesBlock</name>
    <message>
        <source>Tracked nodes </source>
        <translation>Nós monitorados </translation>
    </message>
</context>
<context>
    <name>TxInfo</name>
    <message>
        <source>Transaction details</source>
        <translation>Detalhes da transação</translation>
    </message>
    <message>
        <source>Close the transaction details</source>
        <translation>Fechar os detalhes da transação</translation>
    </message>
</context>
<context>
    <name>UnpackZip</name>
    <message>
        <source>it is over the size or entry limits of a dApp archive</source>
        <translation>excede os limites de tamanho ou de entradas de um arquivo de dApp</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>o arquivo não pode ser lido</translation>
    </message>
    <message>
        <source>it unpacks to more than a dApp archive may hold</source>
        <translation>ao descompactar fica maior do que um arquivo de dApp pode conter</translation>
    </message>
    <message>
        <source>the dApps folder cannot be written</source>
        <translation>não é possível escrever na pasta de dApps</translation>
    </message>
    <message>
        <source>the entry %1 is damaged or cannot be written</source>
        <translation>a entrada %1 está danificada ou não pode ser escrita</translation>
    </message>
    <message>
        <source>%1 is in the way in the dApps folder</source>
        <translation>%1 está no caminho na pasta de dApps</translation>
    </message>
</context>
<context>
    <name>VPNOrders</name>
    <message>
        <source>VPN orders</source>
        <translation>Ordens de VPN</translation>
    </message>
    <message>
        <source>Sort by region</source>
        <translation>Ordenar por região</translation>
    </message>
    <message>
        <source>Sort by date</source>
        <translation>Ordenar por data</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Erro de conexão</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Repetir</translation>
    </message>
</context>
<context>
    <name>VerificatorsSharedFundsBottomScreen</name>
    <message>
        <source>Verificators</source>
        <translation>Verificadores</translation>
    </message>
</context>
<context>
    <name>VerificatorsSharedFundsRightPanel</name>
    <message>
        <source>Verificators</source>
        <translation>Verificadores</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>WalletLogic</name>
    <message>
        <source>To get started, enter the node address in Settings → General → Remote node address</source>
        <translation>Para começar, informe o endereço do nó em Configurações → Geral → Endereço do nó remoto</translation>
    </message>
    <message>
        <source>Waiting for local node connection...</source>
        <translation>Aguardando a conexão com o nó local...</translation>
    </message>
    <message>
        <source>Waiting for node connection...</source>
        <translation>Aguardando a conexão com o nó...</translation>
    </message>
    <message>
        <source>Multi-signature</source>
        <translation>Multiassinatura</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Recomendado</translation>
    </message>
    <message>
        <source>Deprecated</source>
        <translation>Obsoleto</translation>
    </message>
    <message>
        <source>Fill in the name of wallet</source>
        <translation>Informe o nome da carteira</translation>
    </message>
    <message>
        <source>A wallet with that name already exists.</source>
        <translation>Já existe uma carteira com esse nome.</translation>
    </message>
    <message>
        <source>Wallet password must contain at least 4 characters</source>
        <translation>A senha da carteira deve ter pelo menos 4 caracteres</translation>
    </message>
    <message>
        <source>You entered two different passwords. Please try again.</source>
        <translation>Você digitou duas senhas diferentes. Tente novamente.</translation>
    </message>
    <message>
        <source>Please add at least 2 signature algorithms for multi-signature wallet</source>
        <translation>Adicione pelo menos 2 algoritmos de assinatura para a carteira multiassinatura</translation>
    </message>
    <message>
        <source>Please select signature algorithms for all visible comboboxes</source>
        <translation>Selecione os algoritmos de assinatura em todas as listas visíveis</translation>
    </message>
    <message>
        <source>Unexpected server response</source>
        <translation>Resposta inesperada do servidor</translation>
    </message>
    <message>
        <source>Removed </source>
        <translation>Removido </translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>Ilimitado</translation>
    </message>
    <message>
        <source>A wallet name cannot hold &quot;/&quot; or be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>O nome de uma carteira não pode conter &quot;/&quot; nem ser &quot;.&quot; ou &quot;..&quot;.</translation>
    </message>
    <message>
        <source>Remove error</source>
        <translation>Erro ao remover</translation>
    </message>
    <message>
        <source>The wallet name is too long: it takes %1 of the %2 places a wallet name has (a letter outside A–Z takes two or more). Shorten it.</source>
        <translation>O nome da carteira é longo demais: ocupa %1 dos %2 espaços que um nome de carteira tem (uma letra fora de A–Z ocupa dois ou mais). Encurte-o.</translation>
    </message>
</context>
<context>
    <name>Web3::WcProtocol</name>
    <message>
        <source>Connection timeout. The dApp did not respond. Please try again with a fresh QR code.</source>
        <translation>Tempo de conexão esgotado. O dApp não respondeu. Tente novamente com um novo código QR.</translation>
    </message>
    <message>
        <source>Connection timeout. The relay cannot be reached. Check the internet connection (or the relay address in the settings) and try again.</source>
        <translation>Tempo de ligação esgotado. Não é possível contactar o relay. Verifique a ligação à internet (ou o endereço do relay nas definições) e tente novamente.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: no wallet has an address on a network it can use. Create or restore a wallet (or wait until the wallets have loaded) and connect again.</source>
        <translation>O pedido de ligação da dApp foi recusado: nenhuma carteira tem um endereço numa rede que ela possa usar. Crie ou restaure uma carteira (ou aguarde até as carteiras serem carregadas) e ligue-se novamente.</translation>
    </message>
    <message>
        <source>This link names the topic of the connected dApp&apos;s session; it is refused. Use a fresh link from the dApp.</source>
        <translation>Este link indica o tópico da sessão da dApp conectada; foi recusado. Use um novo link da dApp.</translation>
    </message>
    <message>
        <source>This link&apos;s pairing was already used; it is refused. Use a fresh link from the dApp.</source>
        <translation>O emparelhamento deste link já foi usado; foi recusado. Use um novo link da dApp.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request expired before it was approved. Connect again from the dApp.</source>
        <translation>O pedido de conexão da dApp expirou antes de ser aprovado. Conecte-se novamente a partir da dApp.</translation>
    </message>
    <message>
        <source>This WalletConnect link has expired. Copy a fresh link from the dApp.</source>
        <translation>Este link do WalletConnect expirou. Copie um link novo da dApp.</translation>
    </message>
    <message>
        <source>This link&apos;s topic does not belong to its key, so no dApp made it; it is refused. Copy a fresh link from the dApp.</source>
        <translation>O tópico deste link não corresponde à sua chave, portanto nenhuma dApp o criou; ele é recusado. Copie um link novo da dApp.</translation>
    </message>
    <message>
        <source>The dApp “%1” sends more than %2 messages a second through WalletConnect; the wallet ignores the rest. Disconnect it if this goes on.</source>
        <translation>A dApp “%1” envia mais de %2 mensagens por segundo pelo WalletConnect; a carteira ignora o resto. Desconecte-a se isso continuar.</translation>
    </message>
    <message>
        <source>A dApp whose WalletConnect link was pasted sends more than %1 messages a second; the wallet ignores the rest.</source>
        <translation>Uma dApp cujo link do WalletConnect foi colado envia mais de %1 mensagens por segundo; a carteira ignora o resto.</translation>
    </message>
    <message>
        <source>A dApp sent more than %1 connection requests at once; the oldest are refused and their popups closed.</source>
        <translation>Uma dApp enviou mais de %1 pedidos de conexão de uma vez; os mais antigos são recusados e as suas janelas fechadas.</translation>
    </message>
    <message>
        <source>This connection request is no longer waiting (the dApp sent newer ones, or it went away). Connect again from the dApp.</source>
        <translation>Este pedido de conexão já não está à espera (a dApp enviou outros mais novos ou saiu). Conecte-se novamente a partir da dApp.</translation>
    </message>
    <message>
        <source>The dApp “%1” asked for no Vorteline network; its connection request was refused.</source>
        <translation>O dApp “%1” não pediu nenhuma rede Vorteline; o seu pedido de ligação foi recusado.</translation>
    </message>
    <message>
        <source>The dApp “%1” asked only for networks this wallet does not offer (%2); its connection request was refused.</source>
        <translation>O dApp “%1” pediu apenas redes que esta carteira não oferece (%2); o seu pedido de ligação foi recusado.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: the networks it asked for are no longer offered. Connect again from the dApp.</source>
        <translation>O pedido de ligação do dApp foi recusado: as redes que pediu já não são oferecidas. Ligue-se novamente a partir do dApp.</translation>
    </message>
    <message>
        <source>The dApp “%1” requires networks this wallet does not offer (%2); its connection request was refused.</source>
        <translation>O dApp “%1” exige redes que esta carteira não oferece (%2); o seu pedido de ligação foi recusado.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: a network it requires is no longer offered. Connect again from the dApp.</source>
        <translation>O pedido de ligação do dApp foi recusado: uma rede que ele exige já não é oferecida. Ligue-se de novo a partir do dApp.</translation>
    </message>
</context>
<context>
    <name>Web3ConfirmPopup</name>
    <message>
        <source>Confirmation Required</source>
        <translation>Confirmação necessária</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Action required</source>
        <translation>Ação necessária</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>Web3ConnectPopup</name>
    <message>
        <source>Could not read WalletConnect QR code</source>
        <translation>Não foi possível ler o código QR do WalletConnect</translation>
    </message>
    <message>
        <source>Web3 Connect</source>
        <translation>Conexão Web3</translation>
    </message>
    <message>
        <source>Relay disconnected</source>
        <translation>Relay desconectado</translation>
    </message>
    <message numerus="yes">
        <source>Connected (%n sessions)</source>
        <translation>
            <numerusform>Conectado (%n sessão)</numerusform>
            <numerusform>Conectado (%n sessões)</numerusform>
        </translation>
    </message>
    <message>
        <source>Connected, no sessions</source>
        <translation>Conectado, sem sessões</translation>
    </message>
    <message>
        <source>Relay not connected. Check internet connection.</source>
        <translation>Relay não conectado. Verifique a conexão com a internet.</translation>
    </message>
    <message>
        <source>Connect to dApp</source>
        <translation>Conectar ao dApp</translation>
    </message>
    <message>
        <source>Enter WalletConnect URI or scan QR code</source>
        <translation>Informe o URI do WalletConnect ou escaneie o código QR</translation>
    </message>
    <message>
        <source>Scan QR from file</source>
        <translation>Escanear QR de um arquivo</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Active Sessions</source>
        <translation>Sessões ativas</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Nenhuma sessão ativa</translation>
    </message>
    <message>
        <source>Waiting for dApp response</source>
        <translation>Aguardando resposta do dApp</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>WalletConnect link</source>
        <translation>Link do WalletConnect</translation>
    </message>
</context>
<context>
    <name>Web3ConnectionsBlock</name>
    <message>
        <source>Connections</source>
        <translation>Conexões</translation>
    </message>
    <message>
        <source>%1 active</source>
        <translation>%1 ativas</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message numerus="yes">
        <source>Relay connected (%n sessions)</source>
        <translation>
            <numerusform>Relay conectado (%n sessão)</numerusform>
            <numerusform>Relay conectado (%n sessões)</numerusform>
        </translation>
    </message>
    <message>
        <source>Relay connected, no sessions</source>
        <translation>Relay conectado, sem sessões</translation>
    </message>
    <message>
        <source>Relay disconnected</source>
        <translation>Relay desconectado</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Nenhuma sessão ativa</translation>
    </message>
    <message>
        <source>Relay offline</source>
        <translation>Relay fora do ar</translation>
    </message>
    <message>
        <source>Disconnect session</source>
        <translation>Desconectar sessão</translation>
    </message>
    <message>
        <source>Web3 Links</source>
        <translation>Links Web3</translation>
    </message>
    <message>
        <source>Known sites that have connected to Vorteline Wallet.
You can allow or block them from sending requests.</source>
        <translation>Sites conhecidos que se conectaram à Vorteline Wallet.
Você pode permitir ou bloquear o envio de solicitações por eles.</translation>
    </message>
    <message>
        <source>No connected sites yet</source>
        <translation>Nenhum site conectado ainda</translation>
    </message>
    <message>
        <source>Remove site</source>
        <translation>Remover site</translation>
    </message>
    <message>
        <source>WalletConnect Manager</source>
        <translation>Gerenciador WalletConnect</translation>
    </message>
    <message>
        <source>older entry: name only</source>
        <translation>entrada antiga: só o nome</translation>
    </message>
    <message>
        <source>Allow %1</source>
        <translation>Permitir %1</translation>
    </message>
    <message>
        <source>Remove the site %1</source>
        <translation>Remover o site %1</translation>
    </message>
    <message>
        <source>dApp sessions</source>
        <translation>Sessões de dApps</translation>
    </message>
    <message>
        <source>Sessions of web pages and programs on this computer (through the local Web3 API)
and of dApps connected through WalletConnect (through its relay).</source>
        <translation>Sessões de páginas web e programas neste computador (pela API Web3 local)
e de dApps ligados por WalletConnect (pelo seu relay).</translation>
    </message>
</context>
<context>
    <name>Web3Sessions</name>
    <message>
        <source>Local Application</source>
        <translation>Aplicativo local</translation>
    </message>
    <message>
        <source>Connected dApp</source>
        <translation>dApp conectado</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Expirada</translation>
    </message>
    <message>
        <source>Expires in %1d %2h</source>
        <translation>Expira em %1d %2h</translation>
    </message>
    <message>
        <source>Expires in %1h %2m</source>
        <translation>Expira em %1h %2min</translation>
    </message>
    <message>
        <source>Expires in %1m</source>
        <translation>Expira em %1min</translation>
    </message>
    <message>
        <source>dApp:</source>
        <translation>dApp:</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Método:</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Disconnect and block the site</source>
        <translation>Desconectar e bloquear o site</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>Manter conectado</translation>
    </message>
    <message>
        <source>Keep this dApp connected?</source>
        <translation>Manter esta dApp conectada?</translation>
    </message>
    <message>
        <source>You rejected %1 requests in a row from %2 (%3). Its further requests wait until you answer here.</source>
        <translation>Você rejeitou %1 solicitações seguidas de %2 (%3). As próximas solicitações aguardam até você responder aqui.</translation>
    </message>
</context>
<context>
    <name>Web3UrlValidator</name>
    <message>
        <source>Open dApp</source>
        <translation>Abrir dApp</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
</context>
<context>
    <name>WithdrawalBottomScreen</name>
    <message>
        <source>Request withdrawal</source>
        <translation>Solicitar saque</translation>
    </message>
</context>
<context>
    <name>ZWalletController</name>
    <message>
        <source>No wallet selected for export</source>
        <translation>Nenhuma carteira selecionada para exportação</translation>
    </message>
    <message>
        <source>Export path not provided</source>
        <translation>Caminho de exportação não informado</translation>
    </message>
    <message>
        <source>Wallet &apos;%1&apos; not found</source>
        <translation>Carteira &apos;%1&apos; não encontrada</translation>
    </message>
    <message>
        <source>Export error</source>
        <translation>Erro de exportação</translation>
    </message>
    <message>
        <source>Source wallet file not found</source>
        <translation>Arquivo da carteira de origem não encontrado</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Exportado</translation>
    </message>
    <message>
        <source>Path not provided</source>
        <translation>Caminho não informado</translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <translation>Formato de arquivo inválido</translation>
    </message>
    <message>
        <source>The file is not a wallet file</source>
        <translation>O arquivo não é um arquivo de carteira</translation>
    </message>
    <message>
        <source>Wallet already exists</source>
        <translation>A carteira já existe</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Erro de importação</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importado</translation>
    </message>
    <message>
        <source>The wallet %1 was not imported: its name looks like the name of the wallet %2 (their letters look alike), so the two could be taken for one another. The existing wallet was kept; rename the file to import it under another name.</source>
        <translation>A carteira %1 não foi importada: o seu nome parece o nome da carteira %2 (as letras parecem iguais), pelo que poderiam ser confundidas. A carteira existente foi mantida; mude o nome do ficheiro para a importar com outro nome.</translation>
    </message>
    <message>
        <source>The wallet %1 was not imported: a wallet named %2 already exists, and names that differ only by letter case or by how their letters are composed are the same name. The existing wallet was kept; rename the file to import it under another name.</source>
        <translation>A carteira %1 não foi importada: já existe uma carteira chamada %2, e nomes que só diferem em maiúsculas ou na forma como as letras são compostas são o mesmo nome. A carteira existente foi mantida; mude o nome do ficheiro para a importar com outro nome.</translation>
    </message>
</context>
<context>
    <name>ZyrAccessible</name>
    <message>
        <source>Scroll left and right</source>
        <translation>Rolar para a esquerda e a direita</translation>
    </message>
    <message>
        <source>Scroll up and down</source>
        <translation>Rolar para cima e para baixo</translation>
    </message>
</context>
<context>
    <name>ZyrAddressBook</name>
    <message>
        <source>Recipient %1 (kept by the wallet)</source>
        <translation>Destinatário %1 (guardado pela carteira)</translation>
    </message>
</context>
<context>
    <name>ZyrAddressBookScreen</name>
    <message>
        <source>Enter a name</source>
        <translation>Informe um nome</translation>
    </message>
    <message>
        <source>Invalid address</source>
        <translation>Endereço inválido</translation>
    </message>
    <message>
        <source>This address is already in the address book</source>
        <translation>Este endereço já está na agenda de endereços</translation>
    </message>
    <message>
        <source>The contact could not be saved</source>
        <translation>Não foi possível salvar o contato</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Agenda de endereços</translation>
    </message>
    <message>
        <source>The stored address book could not be read; it was kept aside.</source>
        <translation>Não foi possível ler a agenda de endereços salva; ela foi mantida à parte.</translation>
    </message>
    <message>
        <source>No contacts yet</source>
        <translation>Nenhum contato ainda</translation>
    </message>
    <message>
        <source>Edit contact</source>
        <translation>Editar contato</translation>
    </message>
    <message>
        <source>Delete contact</source>
        <translation>Excluir contato</translation>
    </message>
    <message>
        <source>New contact</source>
        <translation>Novo contato</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Endereço</translation>
    </message>
    <message>
        <source>Network (optional)</source>
        <translation>Rede (opcional)</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Observações</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>Adicionar contato</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Edit the contact %1</source>
        <translation>Editar o contato %1</translation>
    </message>
    <message>
        <source>Delete the contact %1</source>
        <translation>Excluir o contato %1</translation>
    </message>
</context>
<context>
    <name>ZyrAddressQrContent</name>
    <message>
        <source>QR code saved</source>
        <translation>Código QR salvo</translation>
    </message>
    <message>
        <source>Wallet address</source>
        <translation>Endereço da carteira</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>Save QR image</source>
        <translation>Salvar imagem QR</translation>
    </message>
    <message>
        <source>Save QR Code</source>
        <translation>Salvar código QR</translation>
    </message>
    <message>
        <source>PNG Image (*.png)</source>
        <translation>Imagem PNG (*.png)</translation>
    </message>
    <message>
        <source>Copy the address</source>
        <translation>Copiar o endereço</translation>
    </message>
</context>
<context>
    <name>ZyrAddressQrPopup</name>
    <message>
        <source>Receive</source>
        <translation>Receber</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>ZyrAmount</name>
    <message>
        <source>&quot;%1&quot; or &quot;.&quot;</source>
        <translation>&quot;%1&quot; ou &quot;.&quot;</translation>
    </message>
    <message>
        <source>Type the amount without group separators, with %1 as the decimal separator.</source>
        <translation>Digite o valor sem separadores de milhar, com %1 como separador decimal.</translation>
    </message>
    <message>
        <source>An amount has only digits and one decimal separator (%1): &quot;%2&quot; is not taken.</source>
        <translation>Um valor tem apenas algarismos e um separador decimal (%1): &quot;%2&quot; não é aceito.</translation>
    </message>
    <message>
        <source>An amount has one decimal separator (%1) and no group separators.</source>
        <translation>Um valor tem um separador decimal (%1) e nenhum separador de milhar.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could be a whole number with a group separator: type it without group separators, or with &quot;%2&quot; as the decimal separator.</source>
        <translation>&quot;%1&quot; pode ser um número inteiro com separador de milhar: digite-o sem separadores de milhar ou com &quot;%2&quot; como separador decimal.</translation>
    </message>
    <message>
        <source>An amount has at most %1 digits after the decimal point.</source>
        <translation>Um valor tem no máximo %1 dígitos após o ponto decimal.</translation>
    </message>
</context>
<context>
    <name>ZyrAppsDownloadRightPanel</name>
    <message>
        <source>dApp</source>
        <translation>dApp</translation>
    </message>
    <message>
        <source>Activating dApp</source>
        <translation>Ativando o dApp</translation>
    </message>
    <message>
        <source>TOTAL</source>
        <translation>TOTAL</translation>
    </message>
    <message>
        <source>SPEED</source>
        <translation>VELOCIDADE</translation>
    </message>
    <message>
        <source>DOWNLOAD</source>
        <translation>DOWNLOAD</translation>
    </message>
    <message>
        <source>TIME REMAIN</source>
        <translation>TEMPO RESTANTE</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recarregar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>ZyrAppsScreen</name>
    <message>
        <source>Web dApps</source>
        <translation>dApps web</translation>
    </message>
    <message>
        <source>Native dApps</source>
        <translation>dApps nativos</translation>
    </message>
    <message>
        <source>Add dApp</source>
        <translation>Adicionar dApp</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Loading dApps...</source>
        <translation>Carregando dApps...</translation>
    </message>
    <message>
        <source>dApps data is loading...</source>
        <translation>Carregando dados dos dApps...</translation>
    </message>
    <message>
        <source>No native dApps installed</source>
        <translation>Nenhum dApp nativo instalado</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Verificado</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Unverified</source>
        <translation>Não verificado</translation>
    </message>
    <message>
        <source>Activated</source>
        <translation>Ativado</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inativo</translation>
    </message>
    <message>
        <source>Unactivated</source>
        <translation>Não ativado</translation>
    </message>
    <message>
        <source>Please choose a *.zip file</source>
        <translation>Escolha um arquivo *.zip</translation>
    </message>
    <message>
        <source>Zip files (*.zip)</source>
        <translation>Arquivos ZIP (*.zip)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Todos os arquivos (*.*)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>%1 was not installed: %2</source>
        <translation>%1 não foi instalado: %2</translation>
    </message>
    <message>
        <source>Search dApps</source>
        <translation>Pesquisar dApps</translation>
    </message>
    <message>
        <source>Actions for %1</source>
        <translation>Ações para %1</translation>
    </message>
</context>
<context>
    <name>ZyrAppsTab</name>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Search dApps</source>
        <translation>Pesquisar dApps</translation>
    </message>
</context>
<context>
    <name>ZyrBarcodeReader</name>
    <message>
        <source>Invalid image</source>
        <translation>Imagem inválida</translation>
    </message>
</context>
<context>
    <name>ZyrBaseMasterNodeRightPanel</name>
    <message>
        <source>Actions</source>
        <translation>Ações</translation>
    </message>
    <message>
        <source>Import an existing wallet</source>
        <translation>Importar uma carteira existente</translation>
    </message>
    <message>
        <source>Import certificate</source>
        <translation>Importar certificado</translation>
    </message>
    <message>
        <source>Add service</source>
        <translation>Adicionar serviço</translation>
    </message>
    <message>
        <source>Validator Actions</source>
        <translation>Ações do validador</translation>
    </message>
    <message>
        <source>Last Actions</source>
        <translation>Últimas ações</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Ordens</translation>
    </message>
    <message>
        <source>Delete Master node</source>
        <translation>Excluir nó mestre</translation>
    </message>
    <message>
        <source>Importing a wallet or a certificate into the node is not available yet.</source>
        <translation>Importar uma carteira ou um certificado para o nó ainda não está disponível.</translation>
    </message>
</context>
<context>
    <name>ZyrBottomScreen</name>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>ZyrCertificateActions</name>
    <message>
        <source>Certificate settings</source>
        <translation>Configurações do certificado</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Ações</translation>
    </message>
    <message>
        <source>Create certificate</source>
        <translation>Criar certificado</translation>
    </message>
    <message>
        <source>Recovery certificate</source>
        <translation>Recuperar certificado</translation>
    </message>
    <message>
        <source>Recovery certificate from seed phrase</source>
        <translation>Recuperar certificado pela frase-semente</translation>
    </message>
    <message>
        <source>Import certificate</source>
        <translation>Importar certificado</translation>
    </message>
    <message>
        <source>Export private certificate to public</source>
        <translation>Exportar certificado privado como público</translation>
    </message>
    <message>
        <source>Delete certificate</source>
        <translation>Excluir certificado</translation>
    </message>
    <message>
        <source>Export certificate</source>
        <translation>Exportar certificado</translation>
    </message>
    <message>
        <source>Certificates filter</source>
        <translation>Filtro de certificados</translation>
    </message>
</context>
<context>
    <name>ZyrCertificateTab</name>
    <message>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Wallet certificates</source>
        <translation>Certificados da carteira</translation>
    </message>
    <message>
        <source>Node certificates</source>
        <translation>Certificados do nó</translation>
    </message>
    <message>
        <source>Public Wallet certificates</source>
        <translation>Certificados públicos da carteira</translation>
    </message>
    <message>
        <source>Private Wallet certificates</source>
        <translation>Certificados privados da carteira</translation>
    </message>
    <message>
        <source>Public node certificates</source>
        <translation>Certificados públicos do nó</translation>
    </message>
    <message>
        <source>Private node certificates</source>
        <translation>Certificados privados do nó</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Certificate created
successfully</source>
        <translation>Certificado criado
com sucesso</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importado</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Exportado</translation>
    </message>
    <message>
        <source>Error export certificate</source>
        <translation>Erro ao exportar o certificado</translation>
    </message>
    <message>
        <source>Certificate deleted</source>
        <translation>Certificado excluído</translation>
    </message>
    <message>
        <source>Error delete certificate</source>
        <translation>Erro ao excluir o certificado</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certificados</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>public</source>
        <translation>público</translation>
    </message>
    <message>
        <source>private</source>
        <translation>privado</translation>
    </message>
    <message>
        <source>Certificate not created.</source>
        <translation>Certificado não criado.</translation>
    </message>
    <message>
        <source>%1 not correct. Please fill field correctly.</source>
        <translation>%1 incorreto. Preencha o campo corretamente.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Delete certificate %1?</source>
        <translation>Excluir o certificado %1?</translation>
    </message>
    <message>
        <source>Import certificate...</source>
        <translation>Importar certificado...</translation>
    </message>
    <message>
        <source>Certificate (*.vcert)</source>
        <translation>Certificado (*.vcert)</translation>
    </message>
    <message>
        <source>Select destination folder</source>
        <translation>Selecione a pasta de destino</translation>
    </message>
    <message>
        <source>Import Certificate</source>
        <translation>Importar certificado</translation>
    </message>
    <message>
        <source>Choose where to import the certificate:</source>
        <translation>Escolha onde importar o certificado:</translation>
    </message>
    <message>
        <source>File: </source>
        <translation>Arquivo: </translation>
    </message>
    <message>
        <source>Import to Node</source>
        <translation>Importar para o nó</translation>
    </message>
    <message>
        <source>Import to Wallet</source>
        <translation>Importar para a carteira</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Delete certificate</source>
        <translation>Excluir certificado</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Confirm Creation</source>
        <translation>Confirmar criação</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Search certificates</source>
        <translation>Pesquisar certificados</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Exportado para %1</translation>
    </message>
    <message>
        <source>No certificates here yet. Create one or import a .vcert file with the buttons on the right.</source>
        <translation>Ainda não há certificados aqui. Crie um ou importe um arquivo .vcert com os botões à direita.</translation>
    </message>
</context>
<context>
    <name>ZyrCertificatesComboBox</name>
    <message>
        <source>Recommended</source>
        <translation>Recomendado</translation>
    </message>
    <message>
        <source>Deprecated</source>
        <translation>Obsoleto</translation>
    </message>
    <message>
        <source>All signatures</source>
        <translation>Todas as assinaturas</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Tipo de assinatura</translation>
    </message>
</context>
<context>
    <name>ZyrConfirmPopup</name>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleRightPanel</name>
    <message>
        <source>Last actions</source>
        <translation>Últimas ações</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleScreenForm</name>
    <message>
        <source>Processing command...</source>
        <translation>Processando comando...</translation>
    </message>
    <message>
        <source>Type here...</source>
        <translation>Digite aqui...</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleTopPanel</name>
    <message>
        <source>Console mode: </source>
        <translation>Modo do console: </translation>
    </message>
    <message>
        <source>Switching between Cli or Tool mode</source>
        <translation>Alternar entre os modos Cli e Ferramenta</translation>
    </message>
    <message>
        <source>Tool mode is only available in local node mode</source>
        <translation>O modo Ferramenta só está disponível no modo de nó local</translation>
    </message>
    <message>
        <source>Cli</source>
        <translation>Cli</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Ferramenta</translation>
    </message>
    <message>
        <source>Wiki</source>
        <translation>Wiki</translation>
    </message>
</context>
<context>
    <name>ZyrCopyButton</name>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
</context>
<context>
    <name>ZyrCreateCertificateWithSeedForm</name>
    <message>
        <source>I&apos;m aware that I need to enter the correct seed phrase to recover my certificate</source>
        <translation>Estou ciente de que preciso informar a frase-semente correta para recuperar meu certificado</translation>
    </message>
    <message>
        <source>I&apos;m aware that an incorrect seed phrase will result in a different certificate</source>
        <translation>Estou ciente de que uma frase-semente incorreta resultará em um certificado diferente</translation>
    </message>
    <message>
        <source>I&apos;m aware that a certificate seed phrase can&apos;t be generated after certificate creation</source>
        <translation>Estou ciente de que a frase-semente do certificado não pode ser gerada após a criação do certificado</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I save the seed phrase correctly I will lose access to my certificate after deleting it</source>
        <translation>Estou ciente de que, se eu não guardar a frase-semente corretamente, perderei o acesso ao meu certificado após excluí-lo</translation>
    </message>
    <message>
        <source>Recovery certificate from seed phrase</source>
        <translation>Recuperar certificado pela frase-semente</translation>
    </message>
    <message>
        <source>Create certificate with seed phrase</source>
        <translation>Criar certificado com frase-semente</translation>
    </message>
    <message>
        <source>Certificate: %1</source>
        <translation>Certificado: %1</translation>
    </message>
    <message>
        <source>Enter the seed phrase words to recover your certificate. Make sure the words are in the correct order.</source>
        <translation>Informe as palavras da frase-semente para recuperar seu certificado. Verifique se as palavras estão na ordem correta.</translation>
    </message>
    <message>
        <source>Keep these words in a safe place. They will be required to restore your certificate in case of loss of access to it.</source>
        <translation>Guarde estas palavras em um local seguro. Elas serão necessárias para restaurar seu certificado caso você perca o acesso a ele.</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Colar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Words copied</source>
        <translation>Palavras copiadas</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Limpar tudo</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Avançar</translation>
    </message>
</context>
<context>
    <name>ZyrCreateMasterNodeDone</name>
    <message>
        <source>Master node created successfully!</source>
        <translation>Nó mestre criado com sucesso!</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash copiado</translation>
    </message>
    <message>
        <source>The hash from the transaction must be sent to the Vorteline team. There are multiple ways to request approval of your node:</source>
        <translation>O hash da transação deve ser enviado à equipe Vorteline. Há várias formas de solicitar a aprovação do seu nó:</translation>
    </message>
    <message>
        <source>Vorteline Support group</source>
        <translation>grupo de suporte da Vorteline</translation>
    </message>
    <message>
        <source>Feedback form</source>
        <translation>Formulário de contato</translation>
    </message>
    <message>
        <source>Vorteline website</source>
        <translation>site da Vorteline</translation>
    </message>
    <message>
        <source>master node</source>
        <translation>nó mestre</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>via the administrator in the %1</source>
        <translation>pelo administrador no %1</translation>
    </message>
    <message>
        <source>by e-mail to %1</source>
        <translation>por e-mail para %1</translation>
    </message>
    <message>
        <source>via this %1 on the %2</source>
        <translation>por meio deste %1 no %2</translation>
    </message>
    <message>
        <source>If using the %1, please specify the topic of your request as %2 and leave a valid e-mail address for the team to contact you.</source>
        <translation>Se usar o %1, indique como assunto da sua solicitação %2 e informe um endereço de e-mail válido para que a equipe entre em contato com você.</translation>
    </message>
    <message>
        <source>Once the network accepts your node as a master node, the wallet goes on by itself: it creates the order for the validator fee and restarts the node. &quot;Done&quot; shows these steps as they run.</source>
        <translation>Assim que a rede aceitar seu nó como nó mestre, a carteira continua sozinha: cria a ordem da taxa do validador e reinicia o nó. &quot;Concluído&quot; mostra essas etapas enquanto acontecem.</translation>
    </message>
</context>
<context>
    <name>ZyrCreateOrderMasterNode</name>
    <message>
        <source>Create order</source>
        <translation>Criar ordem</translation>
    </message>
    <message>
        <source>Value fee</source>
        <translation>Valor da taxa</translation>
    </message>
    <message>
        <source>Select certificate</source>
        <translation>Selecione o certificado</translation>
    </message>
    <message>
        <source>You must select the certificate that you created when you launched the master node.</source>
        <translation>Você deve selecionar o certificado que criou ao iniciar o nó mestre.</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certificados</translation>
    </message>
</context>
<context>
    <name>ZyrCreateResultPanel</name>
    <message>
        <source>Wallet created
successfully!</source>
        <translation>Carteira criada
com sucesso!</translation>
    </message>
    <message>
        <source>Creating wallet error</source>
        <translation>Erro ao criar a carteira</translation>
    </message>
    <message>
        <source>You can now manage your wallets
in &apos;Wallet controls&apos; menu</source>
        <translation>Agora você pode gerenciar suas carteiras
no menu &apos;Controle de carteiras&apos;</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>You can now manage your wallets with the settings button on the wallet page.</source>
        <translation>Agora você pode gerenciar suas carteiras pelo botão de configurações na página da carteira.</translation>
    </message>
</context>
<context>
    <name>ZyrCreateWalletForm</name>
    <message>
        <source>Restore wallet</source>
        <translation>Restaurar carteira</translation>
    </message>
    <message>
        <source>Create new wallet</source>
        <translation>Criar nova carteira</translation>
    </message>
    <message>
        <source>Name of wallet</source>
        <translation>Nome da carteira</translation>
    </message>
    <message>
        <source>Input name of wallet</source>
        <translation>Informe o nome da carteira</translation>
    </message>
    <message>
        <source>Amount of signatures</source>
        <translation>Número de assinaturas</translation>
    </message>
    <message>
        <source>Single signature</source>
        <translation>Assinatura única</translation>
    </message>
    <message>
        <source>Multi signature</source>
        <translation>Multiassinatura</translation>
    </message>
    <message>
        <source>Choose signature type</source>
        <translation>Escolha o tipo de assinatura</translation>
    </message>
    <message>
        <source>Add signature</source>
        <translation>Adicionar assinatura</translation>
    </message>
    <message>
        <source>Remove signature</source>
        <translation>Remover assinatura</translation>
    </message>
    <message>
        <source>Remember the order</source>
        <translation>Lembre-se da ordem</translation>
    </message>
    <message>
        <source>The order of signatures is crucial. Ensure you remember and record this sequence accurately.</source>
        <translation>A ordem das assinaturas é crucial. Memorize e anote esta sequência com exatidão.</translation>
    </message>
    <message>
        <source>Type of wallet</source>
        <translation>Tipo de carteira</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Protected</source>
        <translation>Protegida</translation>
    </message>
    <message>
        <source>Wallet password</source>
        <translation>Senha da carteira</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Senha</translation>
    </message>
    <message>
        <source>Password (Confirmation)</source>
        <translation>Senha (confirmação)</translation>
    </message>
    <message>
        <source>Please switch to English keyboard layout</source>
        <translation>Mude para o layout de teclado em inglês</translation>
    </message>
    <message>
        <source>Recovery method</source>
        <translation>Método de recuperação</translation>
    </message>
    <message>
        <source>24 words</source>
        <translation>24 palavras</translation>
    </message>
    <message>
        <source>12 words</source>
        <translation>12 palavras</translation>
    </message>
    <message>
        <source>Import from file</source>
        <translation>Importar de arquivo</translation>
    </message>
    <message>
        <source>Export to file</source>
        <translation>Exportar para arquivo</translation>
    </message>
    <message>
        <source>Wallet Version</source>
        <translation>Versão da carteira</translation>
    </message>
    <message>
        <source>Version 1 (Legacy)</source>
        <translation>Versão 1 (legada)</translation>
    </message>
    <message>
        <source>Version 2 (Enhanced Security)</source>
        <translation>Versão 2 (segurança reforçada)</translation>
    </message>
    <message>
        <source>Wallet storage location</source>
        <translation>Local de armazenamento da carteira</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Carteira</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Nó</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Lembrete</translation>
    </message>
    <message>
        <source>I understand that if I enter my
password incorrectly, I will not be
able to restore my wallet</source>
        <translation>Entendo que, se eu digitar
a senha incorretamente, não poderei
restaurar minha carteira</translation>
    </message>
    <message>
        <source>I understand that if I lose my
password, I will not be able to restore 
my wallet</source>
        <translation>Entendo que, se eu perder
a senha, não poderei restaurar 
minha carteira</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Tick the reminder above to go on.</source>
        <translation>Marque o lembrete acima para continuar.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>The name has reached %1 characters, the most a wallet name holds.</source>
        <translation>O nome chegou a %1 caracteres, o máximo que um nome de carteira comporta.</translation>
    </message>
    <message>
        <source>At most %1 characters.</source>
        <translation>No máximo %1 caracteres.</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Tipo de assinatura</translation>
    </message>
</context>
<context>
    <name>ZyrDamagedFileNotice</name>
    <message>
        <source>Damaged file</source>
        <translation>Arquivo danificado</translation>
    </message>
    <message>
        <source>The settings file could not be read whole. It was kept as %1 and the wallet started with the settings it could read.</source>
        <translation>O arquivo de configurações não pôde ser lido por inteiro. Ele foi guardado como %1 e a carteira iniciou com as configurações que conseguiu ler.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read whole, and no copy of it could be kept. The wallet started with the settings it could read.</source>
        <translation>O arquivo de configurações %1 não pôde ser lido por inteiro e não foi possível guardar uma cópia dele. A carteira iniciou com as configurações que conseguiu ler.</translation>
    </message>
    <message>
        <source>The transaction queue file could not be read. It was kept as %1 and the wallet started with an empty queue: the operations waiting in it will not be sent.</source>
        <translation>O arquivo da fila de transações não pôde ser lido. Ele foi guardado como %1 e a carteira iniciou com a fila vazia: as operações que aguardavam nela não serão enviadas.</translation>
    </message>
    <message>
        <source>The transaction queue file %1 could not be read and could not be moved aside. The wallet started with an empty queue.</source>
        <translation>O arquivo da fila de transações %1 não pôde ser lido nem movido para o lado. A carteira iniciou com a fila vazia.</translation>
    </message>
    <message>
        <source>The history of removed queue operations could not be read. It was kept as %1 and the wallet started a new history.</source>
        <translation>O histórico de operações removidas da fila não pôde ser lido. Ele foi guardado como %1 e a carteira começou um novo histórico.</translation>
    </message>
    <message>
        <source>The history of removed queue operations (%1) could not be read and could not be moved aside. The wallet started a new history.</source>
        <translation>O histórico de operações removidas da fila (%1) não pôde ser lido nem movido para o lado. A carteira começou um novo histórico.</translation>
    </message>
    <message>
        <source>The list of installed dApps could not be read whole. It was kept as %1 and the wallet started with the dApps it could read.</source>
        <translation>A lista de dApps instalados não pôde ser lida por inteiro. Ela foi guardada como %1 e a carteira iniciou com os dApps que conseguiu ler.</translation>
    </message>
    <message>
        <source>The list of installed dApps (%1) could not be read whole, and no copy of it could be kept. The wallet started with the dApps it could read.</source>
        <translation>A lista de dApps instalados (%1) não pôde ser lida por inteiro e não foi possível guardar uma cópia dela. A carteira iniciou com os dApps que conseguiu ler.</translation>
    </message>
    <message>
        <source>The address book could not be read. It was kept in the settings file under the name %1 and the wallet started with an empty address book.</source>
        <translation>O catálogo de endereços não pôde ser lido. Ele foi guardado no arquivo de configurações com o nome %1 e a carteira iniciou com um catálogo de endereços vazio.</translation>
    </message>
    <message>
        <source>Changes not stored</source>
        <translation>Alterações não guardadas</translation>
    </message>
    <message>
        <source>Earlier version&apos;s file kept</source>
        <translation>Ficheiro da versão anterior mantido</translation>
    </message>
    <message>
        <source>There is not enough space on the disk to store the wallet&apos;s changes (%1). Nothing was changed in that file: free some space, or changes made now are lost when the wallet ends. Transfers are not queued while they cannot be stored.</source>
        <translation>Não há espaço suficiente no disco para guardar as alterações da carteira (%1). Nada foi alterado nesse ficheiro: liberte espaço, ou as alterações feitas agora perdem-se quando a carteira fechar. As transferências não entram na fila enquanto não puderem ser guardadas.</translation>
    </message>
    <message>
        <source>The wallet&apos;s data folder cannot be written to (%1). Changes cannot be stored and are lost when the wallet ends; transfers are not queued while they cannot be stored.</source>
        <translation>Não é possível escrever na pasta de dados da carteira (%1). As alterações não podem ser guardadas e perdem-se quando a carteira fechar; as transferências não entram na fila enquanto não puderem ser guardadas.</translation>
    </message>
    <message>
        <source>The wallet could not write %1. Nothing was changed in that file, and the changes are lost when the wallet ends.</source>
        <translation>A carteira não conseguiu escrever %1. Nada foi alterado nesse ficheiro, e as alterações perdem-se quando a carteira fechar.</translation>
    </message>
    <message>
        <source>A file of an earlier version of the wallet was kept as it was found, as %1. Anything this version could not take over is in that copy only.</source>
        <translation>Um ficheiro de uma versão anterior da carteira foi mantido tal como foi encontrado, como %1. O que esta versão não conseguiu aproveitar está apenas nessa cópia.</translation>
    </message>
    <message>
        <source>Unfinished save kept</source>
        <translation>Gravação inacabada guardada</translation>
    </message>
    <message>
        <source>A save that was cut off had already written a whole file (a wallet or a key). It was kept as it was, as %1: if the file it was meant to replace is older, this copy holds the newer one. Nothing was deleted.</source>
        <translation>Uma gravação interrompida já tinha escrito um ficheiro completo (uma carteira ou uma chave). Foi guardado tal como estava, como %1: se o ficheiro que devia substituir for mais antigo, esta cópia contém o mais recente. Nada foi apagado.</translation>
    </message>
    <message>
        <source>Files not private</source>
        <translation>Arquivos não privados</translation>
    </message>
    <message>
        <source>The folder %1 is on a disk that cannot keep files private (it does not store file permissions, as on a FAT memory stick). The wallet&apos;s files there are stored, but other users of this computer may be able to read them.</source>
        <translation>A pasta %1 está num disco que não consegue manter os arquivos privados (não guarda permissões de arquivo, como um pen drive FAT). Os arquivos da carteira foram guardados ali, mas outros usuários deste computador podem conseguir lê-los.</translation>
    </message>
    <message>
        <source>Newer version&apos;s file kept</source>
        <translation>Arquivo de versão mais recente guardado</translation>
    </message>
    <message>
        <source>A file written by a newer version of the wallet was kept as it was found, as %1, before this version wrote over it. What this version does not know of it is in that copy.</source>
        <translation>Um arquivo escrito por uma versão mais recente da carteira foi guardado como foi encontrado, como %1, antes que esta versão o sobrescrevesse. O que esta versão não conhece dele está nessa cópia.</translation>
    </message>
</context>
<context>
    <name>ZyrDappsNetworkManager</name>
    <message>
        <source>Not a dApp archive name</source>
        <translation>Não é um nome de arquivo de dApp</translation>
    </message>
    <message>
        <source>The download path is not a plain file</source>
        <translation>O caminho de download não é um arquivo comum</translation>
    </message>
    <message>
        <source>Failed to open file for writing: %1</source>
        <translation>Falha ao abrir o arquivo para gravação: %1</translation>
    </message>
    <message>
        <source>Unexpected reply %1 from the repository</source>
        <translation>Resposta inesperada %1 do repositório</translation>
    </message>
    <message>
        <source>Archive larger than the allowed size</source>
        <translation>Arquivo compactado maior que o tamanho permitido</translation>
    </message>
    <message>
        <source>The repository sent more than the announced length</source>
        <translation>O repositório enviou mais do que o tamanho anunciado</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>Falha ao gravar %1</translation>
    </message>
    <message>
        <source>Transfer ended at %1 of %2 bytes</source>
        <translation>A transferência terminou em %1 de %2 bytes</translation>
    </message>
    <message numerus="yes">
        <source>Download failed after %n attempts</source>
        <translation>
            <numerusform>Falha no download após %n tentativa</numerusform>
            <numerusform>Falha no download após %n tentativas</numerusform>
        </translation>
    </message>
    <message>
        <source>No data from the repository</source>
        <translation>Nenhum dado do repositório</translation>
    </message>
</context>
<context>
    <name>ZyrDataFolderCheck</name>
    <message>
        <source>the folder %1 belongs to the user &quot;%2&quot;, not to you: move it away or make it yours (chown), then start again</source>
        <translation>a pasta %1 pertence ao usuário &quot;%2&quot;, não a você: mova-a ou torne-a sua (chown) e inicie novamente</translation>
    </message>
    <message>
        <source>the folder %1 can be changed by other users (its mode is %2): make it writable by you alone (chmod go-w), then start again</source>
        <translation>a pasta %1 pode ser alterada por outros usuários (suas permissões são %2): torne-a gravável só por você (chmod go-w) e inicie novamente</translation>
    </message>
    <message>
        <source>the folder %1 cannot be examined (%2), so whose it is cannot be told</source>
        <translation>a pasta %1 não pode ser examinada (%2), por isso não se sabe a quem pertence</translation>
    </message>
    <message>
        <source>%1 is not a folder: move it away, then start again</source>
        <translation>%1 não é uma pasta: retire-a e inicie de novo</translation>
    </message>
    <message>
        <source>the folder %1 belongs to the user &quot;%2&quot;: started as root with another user&apos;s home: start it as that user</source>
        <translation>a pasta %1 pertence ao utilizador &quot;%2&quot;: iniciada como root com a pasta pessoal de outro utilizador: inicie-a como esse utilizador</translation>
    </message>
</context>
<context>
    <name>ZyrDateWorker</name>
    <message>
        <source>Yesterday</source>
        <translation>Ontem</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoje</translation>
    </message>
</context>
<context>
    <name>ZyrDefaultUIFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Enviar para:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Taxa de serviço:</translation>
    </message>
</context>
<context>
    <name>ZyrDexScreen</name>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>No wallet selected</source>
        <translation>Nenhuma carteira selecionada</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Suporte</translation>
    </message>
</context>
<context>
    <name>ZyrDiagnosticScreen</name>
    <message>
        <source>Diagnostic data is loading...</source>
        <translation>Carregando dados de diagnóstico...</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnóstico</translation>
    </message>
    <message>
        <source>Last update: </source>
        <translation>Última atualização: </translation>
    </message>
    <message>
        <source>MAC address: </source>
        <translation>Endereço MAC: </translation>
    </message>
    <message>
        <source>System uptime: </source>
        <translation>Uptime do sistema: </translation>
    </message>
    <message>
        <source>Wallet uptime: </source>
        <translation>Uptime da carteira: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>Carga da CPU: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Uso de memória: </translation>
    </message>
    <message>
        <source>Memory: </source>
        <translation>Memória: </translation>
    </message>
    <message>
        <source>Memory free: </source>
        <translation>Memória livre: </translation>
    </message>
    <message>
        <source>Node version: </source>
        <translation>Versão do nó: </translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Uptime do nó: </translation>
    </message>
    <message>
        <source>Node status: </source>
        <translation>Status do nó: </translation>
    </message>
    <message>
        <source>Node RSS: </source>
        <translation>RSS do nó: </translation>
    </message>
    <message>
        <source>Log size: </source>
        <translation>Tamanho do log: </translation>
    </message>
    <message>
        <source>DB size: </source>
        <translation>Tamanho do BD: </translation>
    </message>
    <message>
        <source>Chain size: </source>
        <translation>Tamanho da cadeia: </translation>
    </message>
    <message>
        <source>The node&apos;s diagnostic tool on this computer does not answer. The wallet keeps trying; check that the tool is installed and running.</source>
        <translation>A ferramenta de diagnóstico do nó neste computador não responde. A carteira continua tentando; verifique se a ferramenta está instalada e em execução.</translation>
    </message>
</context>
<context>
    <name>ZyrDiagnosticTopPanel</name>
    <message>
        <source>System information:</source>
        <translation>Informações do sistema:</translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Uptime do nó: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Uso de memória: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>Carga da CPU: </translation>
    </message>
    <message>
        <source>Diagtool is connected. Data sharing is in progress.</source>
        <translation>O diagtool está conectado. Compartilhamento de dados em andamento.</translation>
    </message>
    <message>
        <source>Diagtool is not connected. The data will not be updated.</source>
        <translation>O diagtool não está conectado. Os dados não serão atualizados.</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mais</translation>
    </message>
    <message>
        <source>Send System Information</source>
        <translation>Enviar informações do sistema</translation>
    </message>
</context>
<context>
    <name>ZyrExportPopup</name>
    <message>
        <source>Vorteline node logs</source>
        <translation>Logs do nó Vorteline</translation>
    </message>
    <message>
        <source>Wallet logs</source>
        <translation>Logs da carteira</translation>
    </message>
    <message>
        <source>Logs exported</source>
        <translation>Logs exportados</translation>
    </message>
    <message>
        <source>Fail exported logs</source>
        <translation>Falha ao exportar os logs</translation>
    </message>
    <message>
        <source>Export failure logs</source>
        <translation>Exportar logs de falhas</translation>
    </message>
    <message>
        <source>Select type of logs</source>
        <translation>Selecione o tipo de log</translation>
    </message>
    <message>
        <source>Export </source>
        <translation>Exportar </translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Arquivos de texto (*.txt)</translation>
    </message>
    <message>
        <source>Log files (*.log)</source>
        <translation>Arquivos de log (*.log)</translation>
    </message>
</context>
<context>
    <name>ZyrFiles</name>
    <message>
        <source>There is not enough space on the disk. Nothing was changed.</source>
        <translation>Não há espaço suficiente no disco. Nada foi alterado.</translation>
    </message>
    <message>
        <source>The folder cannot be written to. Nothing was changed.</source>
        <translation>Não é possível escrever na pasta. Nada foi alterado.</translation>
    </message>
    <message>
        <source>The file could not be written (%1). Nothing was changed.</source>
        <translation>Não foi possível escrever o ficheiro (%1). Nada foi alterado.</translation>
    </message>
    <message>
        <source>The file could not be written whole (%1); it may hold part of the change.</source>
        <translation>Não foi possível gravar o arquivo por inteiro (%1); ele pode conter parte da alteração.</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryRightPanel</name>
    <message>
        <source>All statuses</source>
        <translation>Todos os status</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Pendente</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Enviado</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Recebido</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Todo o período</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoje</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Ontem</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Última semana</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Redes</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Status filter</source>
        <translation>Filtro de status</translation>
    </message>
    <message>
        <source>Period filter</source>
        <translation>Filtro de período</translation>
    </message>
    <message>
        <source>Network filter</source>
        <translation>Filtro de rede</translation>
    </message>
    <message>
        <source>Error or declined</source>
        <translation>Erro ou recusada</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryRightPanelInfoTx</name>
    <message>
        <source>Transaction details</source>
        <translation>Detalhes da transação</translation>
    </message>
    <message>
        <source>Close the transaction details</source>
        <translation>Fechar os detalhes da transação</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryScreen</name>
    <message>
        <source>Shows the transaction&apos;s details</source>
        <translation>Mostra os detalhes da transação</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Data/hora:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Valor copiado</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Explorador</translation>
    </message>
    <message>
        <source>Scroll down to load more...</source>
        <translation>Role para baixo para carregar mais...</translation>
    </message>
    <message>
        <source>History data loading...</source>
        <translation>Carregando dados do histórico...</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Desbloquear carteira</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Todo o período</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoje</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Ontem</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Última semana</translation>
    </message>
    <message>
        <source>Timestamp: </source>
        <translation>Data/hora: </translation>
    </message>
    <message>
        <source>There are no transactions yet</source>
        <translation>Ainda não há transações</translation>
    </message>
    <message>
        <source>History loading...</source>
        <translation>Carregando histórico...</translation>
    </message>
    <message>
        <source>Loading the oldest entries...</source>
        <translation>A carregar as entradas mais antigas...</translation>
    </message>
    <message>
        <source>Go to the oldest</source>
        <translation>Ir para a mais antiga</translation>
    </message>
    <message>
        <source>Copy the amount</source>
        <translation>Copiar o valor</translation>
    </message>
    <message>
        <source>Copy the exchanged amount</source>
        <translation>Copiar o valor trocado</translation>
    </message>
    <message>
        <source>Remove from the queue</source>
        <translation>Remover da fila</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Abrir no explorador</translation>
    </message>
    <message>
        <source>Period filter</source>
        <translation>Filtro de período</translation>
    </message>
    <message numerus="yes">
        <source>%n operation(s) waiting in the queue to go out</source>
        <translation>
            <numerusform>%n operação aguardando na fila para ser enviada</numerusform>
            <numerusform>%n operações aguardando na fila para serem enviadas</numerusform>
        </translation>
    </message>
    <message>
        <source>No transactions match the filter</source>
        <translation>Nenhuma transação corresponde ao filtro</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dispensar</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTab</name>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Transações</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Desbloquear carteira</translation>
    </message>
    <message>
        <source>Search transactions</source>
        <translation>Pesquisar transações</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTexts</name>
    <message>
        <source>Sent</source>
        <translation>Enviado</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Recebido</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Pendente</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Na fila</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Recusada</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Troca</translation>
    </message>
    <message>
        <source>Order create</source>
        <translation>Criar ordem</translation>
    </message>
    <message>
        <source>Order cancel</source>
        <translation>Cancelar ordem</translation>
    </message>
    <message>
        <source>Poll Create</source>
        <translation>Criação de votação</translation>
    </message>
    <message>
        <source>Poll Vote</source>
        <translation>Voto em votação</translation>
    </message>
    <message>
        <source>Vote</source>
        <translation>Voto</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
    <message>
        <source>fee: </source>
        <translation>taxa: </translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>TX hash</source>
        <translation>Hash da TX</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash copiado</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>TX status</source>
        <translation>Status da TX</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Sent to exchange</source>
        <translation>Enviado para troca</translation>
    </message>
    <message>
        <source>Received from exchange</source>
        <translation>Recebido da troca</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Deposited</source>
        <translation>Depositado</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>Queima</translation>
    </message>
    <message>
        <source>Validator fee</source>
        <translation>Taxa do validador</translation>
    </message>
    <message>
        <source>Network fee</source>
        <translation>Taxa de rede</translation>
    </message>
    <message>
        <source>Service fee</source>
        <translation>Taxa de serviço</translation>
    </message>
    <message>
        <source>Total fee</source>
        <translation>Taxa total</translation>
    </message>
    <message>
        <source>Atom</source>
        <translation>Atom</translation>
    </message>
    <message>
        <source>Atom copied</source>
        <translation>Atom copiado</translation>
    </message>
    <message>
        <source>Network fee: </source>
        <translation>Taxa de rede: </translation>
    </message>
    <message>
        <source>Validator fee: </source>
        <translation>Taxa do validador: </translation>
    </message>
    <message>
        <source>Service fee: </source>
        <translation>Taxa de serviço: </translation>
    </message>
    <message>
        <source>Total fee: </source>
        <translation>Taxa total: </translation>
    </message>
    <message>
        <source>Deposited: </source>
        <translation>Depositado: </translation>
    </message>
    <message>
        <source>Burning: </source>
        <translation>Queima: </translation>
    </message>
    <message>
        <source>no fee: nothing was sent</source>
        <translation>sem taxa: nada foi enviado</translation>
    </message>
    <message>
        <source>Not confirmed: the node does not answer</source>
        <translation>Não confirmada: o nó não responde</translation>
    </message>
    <message>
        <source>none: nothing was sent</source>
        <translation>nenhuma: nada foi enviado</translation>
    </message>
    <message>
        <source>no fee was charged</source>
        <translation>nenhuma taxa foi cobrada</translation>
    </message>
    <message>
        <source>Not confirmed: the node answers with an error (&quot;%1&quot;)</source>
        <translation>Não confirmada: o nó responde com um erro (&quot;%1&quot;)</translation>
    </message>
    <message>
        <source>none: no fee was charged</source>
        <translation>nenhuma: nenhuma taxa foi cobrada</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTopPanel</name>
    <message>
        <source>All statuses</source>
        <translation>Todos os status</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Pendente</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Enviado</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Recebido</translation>
    </message>
    <message>
        <source>Status filter</source>
        <translation>Filtro de status</translation>
    </message>
    <message>
        <source>Error or declined</source>
        <translation>Erro ou recusada</translation>
    </message>
</context>
<context>
    <name>ZyrImageFiles</name>
    <message>
        <source>File not found: %1</source>
        <translation>Arquivo não encontrado: %1</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a FIFO, a socket, a device or a folder), so it was not read. Choose an image file.</source>
        <translation>%1 não é um arquivo comum (um FIFO, um socket, um dispositivo ou uma pasta), por isso não foi lido. Escolha um arquivo de imagem.</translation>
    </message>
    <message>
        <source>Image file is too large (over %1 MiB): %2</source>
        <translation>O arquivo de imagem é grande demais (mais de %1 MiB): %2</translation>
    </message>
    <message>
        <source>Image is too large (over %1 megapixels): %2</source>
        <translation>A imagem é grande demais (mais de %1 megapixels): %2</translation>
    </message>
    <message>
        <source>Failed to load image: %1</source>
        <translation>Falha ao carregar a imagem: %1</translation>
    </message>
    <message>
        <source>The image %1 could not be read: %2</source>
        <translation>Não foi possível ler a imagem %1: %2</translation>
    </message>
</context>
<context>
    <name>ZyrIsMasterNodeScreen</name>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Master Node is not active</source>
        <translation>O nó mestre não está ativo</translation>
    </message>
    <message>
        <source>Public key:</source>
        <translation>Chave pública:</translation>
    </message>
    <message>
        <source>Node address:</source>
        <translation>Endereço do nó:</translation>
    </message>
    <message>
        <source>Node IP:</source>
        <translation>IP do nó:</translation>
    </message>
    <message>
        <source>Node port:</source>
        <translation>Porta do nó:</translation>
    </message>
    <message>
        <source>Stake amount:</source>
        <translation>Valor do stake:</translation>
    </message>
    <message>
        <source>Transaction hash of stake:</source>
        <translation>Hash da transação de stake:</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet address:</source>
        <translation>Endereço da carteira:</translation>
    </message>
    <message>
        <source>Stake wallet name:</source>
        <translation>Nome da carteira de stake:</translation>
    </message>
    <message>
        <source>Stake wallet address:</source>
        <translation>Endereço da carteira de stake:</translation>
    </message>
    <message>
        <source>Availability of order:</source>
        <translation>Disponibilidade da ordem:</translation>
    </message>
    <message>
        <source>Node presence in list:</source>
        <translation>Presença do nó na lista:</translation>
    </message>
    <message>
        <source>Node weight:</source>
        <translation>Peso do nó:</translation>
    </message>
    <message>
        <source>Node status:</source>
        <translation>Status do nó:</translation>
    </message>
    <message>
        <source>Blocks signed:</source>
        <translation>Blocos assinados:</translation>
    </message>
    <message>
        <source>Total Rewards:</source>
        <translation>Recompensas totais:</translation>
    </message>
    <message>
        <source>Total Blocks in the Network:</source>
        <translation>Total de blocos na rede:</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>Nó mestre</translation>
    </message>
    <message>
        <source>Copy node info</source>
        <translation>Copiar dados do nó</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Valor copiado</translation>
    </message>
    <message>
        <source>Validator</source>
        <translation>Validador</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Copiar %1</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsList</name>
    <message>
        <source>There are no transactions yet</source>
        <translation>Ainda não há transações</translation>
    </message>
    <message>
        <source>Timestamp: </source>
        <translation>Data/hora: </translation>
    </message>
    <message>
        <source>fee: </source>
        <translation>taxa: </translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Explorador</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dispensar</translation>
    </message>
    <message>
        <source>Offline: the last known entries</source>
        <translation>Offline: as últimas entradas conhecidas</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Abrir no explorador</translation>
    </message>
    <message>
        <source>Dismiss all failed</source>
        <translation>Dispensar todas as falhadas</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsMasterNode</name>
    <message>
        <source>Last actions</source>
        <translation>Últimas ações</translation>
    </message>
    <message>
        <source>Last Actions data loading...</source>
        <translation>Carregando dados das últimas ações...</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Recusada</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Data/hora:</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsScreen</name>
    <message>
        <source>Last Actions data loading...</source>
        <translation>Carregando dados das últimas ações...</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>There are no transactions yet</source>
        <translation>Ainda não há transações</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Data/hora:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Valor copiado</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Explorador</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dispensar</translation>
    </message>
    <message>
        <source>Offline: the last known entries</source>
        <translation>Offline: as últimas entradas conhecidas</translation>
    </message>
    <message>
        <source>Refresh the last actions</source>
        <translation>Atualizar as últimas ações</translation>
    </message>
    <message>
        <source>Copy the amount</source>
        <translation>Copiar o valor</translation>
    </message>
    <message>
        <source>Copy the exchanged amount</source>
        <translation>Copiar o valor trocado</translation>
    </message>
    <message>
        <source>Remove from the queue</source>
        <translation>Remover da fila</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Abrir no explorador</translation>
    </message>
    <message>
        <source>Dismiss all failed</source>
        <translation>Dispensar todas as falhadas</translation>
    </message>
</context>
<context>
    <name>ZyrLoaderMasterNodeRightPanel</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Repetir</translation>
    </message>
</context>
<context>
    <name>ZyrLogsRightPanel</name>
    <message>
        <source>Command History</source>
        <translation>Histórico de comandos</translation>
    </message>
    <message>
        <source>Refresh history</source>
        <translation>Atualizar histórico</translation>
    </message>
    <message>
        <source>Recent command executions</source>
        <translation>Execuções recentes de comandos</translation>
    </message>
    <message>
        <source>No command history yet</source>
        <translation>Ainda não há histórico de comandos</translation>
    </message>
    <message>
        <source>Commands will appear here as they execute</source>
        <translation>Os comandos aparecerão aqui à medida que forem executados</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Pendente</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
</context>
<context>
    <name>ZyrLogsScreen</name>
    <message>
        <source>Logs data loading...</source>
        <translation>Carregando dados dos logs...</translation>
    </message>
    <message>
        <source>Wallet logs</source>
        <translation>Logs da carteira</translation>
    </message>
    <message>
        <source>Vorteline node logs</source>
        <translation>Logs do nó Vorteline</translation>
    </message>
    <message>
        <source>Pause updates</source>
        <translation>Pausar atualizações</translation>
    </message>
    <message>
        <source>Resume updates</source>
        <translation>Retomar atualizações</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Copiado para a área de transferência</translation>
    </message>
    <message>
        <source>Copy the line</source>
        <translation>Copiar a linha</translation>
    </message>
</context>
<context>
    <name>ZyrLogsTopPanel</name>
    <message>
        <source>Export failure logs</source>
        <translation>Exportar logs de falhas</translation>
    </message>
    <message>
        <source>Export failure logs to file</source>
        <translation>Exportar logs de falhas para arquivo</translation>
    </message>
</context>
<context>
    <name>ZyrMainApplicationWindow</name>
    <message>
        <source>Vorteline website</source>
        <translation>Site da Vorteline</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Carteira</translation>
    </message>
    <message>
        <source>DEX OLD</source>
        <translation>DEX ANTIGA</translation>
    </message>
    <message>
        <source>DEX</source>
        <translation>DEX</translation>
    </message>
    <message>
        <source>TX explorer</source>
        <translation>Explorador de TX</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokens</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certificados</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Ordens</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Logs</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>Nó mestre</translation>
    </message>
    <message>
        <source>dApps</source>
        <translation>dApps</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnóstico</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>On this system the node is installed outside the wallet; no installer is offered here.</source>
        <translation>Neste sistema, o nó é instalado fora da carteira; nenhum instalador é oferecido aqui.</translation>
    </message>
    <message>
        <source>Node latest supported version is installed</source>
        <translation>A versão suportada mais recente do nó está instalada</translation>
    </message>
    <message>
        <source>You&apos;re using the most up-to-date version of node.</source>
        <translation>Você está usando a versão mais recente do nó.</translation>
    </message>
    <message>
        <source>Current node version is unsupported</source>
        <translation>A versão atual do nó não é suportada</translation>
    </message>
    <message>
        <source>Incompatible node version</source>
        <translation>Versão do nó incompatível</translation>
    </message>
    <message>
        <source>Node new version is available</source>
        <translation>Nova versão do nó disponível</translation>
    </message>
    <message>
        <source>Vorteline node is missing</source>
        <translation>O nó Vorteline não foi encontrado</translation>
    </message>
    <message>
        <source>Your device is missing vorteline-node. Click &quot;Download&quot; to download the latest supported version, or switch to the Remote or Light mode.</source>
        <translation>O vorteline-node não está presente no seu dispositivo. Clique em &quot;Download&quot; para baixar a versão suportada mais recente ou mude para o modo Remoto ou Leve.</translation>
    </message>
    <message>
        <source>No vorteline-node was found on this computer.</source>
        <translation>Nenhum vorteline-node foi encontrado neste computador.</translation>
    </message>
    <message>
        <source>Install the node with your system&apos;s tools, or switch to the Remote or Light mode.</source>
        <translation>Instale o nó com as ferramentas do seu sistema ou mude para o modo Remoto ou Leve.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Downgrade</source>
        <translation>Reverter versão</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Switch mode</source>
        <translation>Mudar modo</translation>
    </message>
    <message>
        <source>Local node</source>
        <translation>Nó local</translation>
    </message>
    <message>
        <source>Remote node</source>
        <translation>Nó remoto</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>Modo leve</translation>
    </message>
    <message>
        <source>Lost connection to the Node. Reconnecting...</source>
        <translation>Conexão com o nó perdida. Reconectando...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Wallet update</source>
        <translation>Atualização da carteira</translation>
    </message>
    <message>
        <source>Duplicate wallets</source>
        <translation>Carteiras duplicadas</translation>
    </message>
    <message>
        <source>Current version: </source>
        <translation>Versão atual: </translation>
    </message>
    <message>
        <source>Last version: </source>
        <translation>Última versão: </translation>
    </message>
    <message>
        <source>You have the latest version installed.</source>
        <translation>Você tem a versão mais recente instalada.</translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation>Solicitação de conexão</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Sucesso</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelada</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Transações</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>Vorteline Wallet</source>
        <translation>Vorteline Wallet</translation>
    </message>
    <message>
        <source>Confirm Transaction</source>
        <translation>Confirmar transação</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Duplicate wallets: </source>
        <translation>Carteiras duplicadas: </translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Redes</translation>
    </message>
    <message>
        <source>Connected dApps</source>
        <translation>dApps conectados</translation>
    </message>
    <message>
        <source>dApp Request</source>
        <translation>Solicitação de dApp</translation>
    </message>
    <message>
        <source>State: </source>
        <translation>Estado: </translation>
    </message>
    <message>
        <source>Active links: </source>
        <translation>Links ativos: </translation>
    </message>
    <message>
        <source> of </source>
        <translation> de </translation>
    </message>
    <message>
        <source>Sync network</source>
        <translation>Sincronizar rede</translation>
    </message>
    <message>
        <source>Your current node version %1 is not compatible. Please update to the latest supported version to continue.</source>
        <translation>A versão atual do seu nó, %1, não é compatível. Atualize para a versão suportada mais recente para continuar.</translation>
    </message>
    <message>
        <source>You&apos;re using version %1, which isn&apos;t tested with this application and may cause issues.</source>
        <translation>Você está usando a versão %1, que não foi testada com este aplicativo e pode causar problemas.</translation>
    </message>
    <message>
        <source>Downgrade to a compatible version?</source>
        <translation>Voltar para uma versão compatível?</translation>
    </message>
    <message>
        <source>You&apos;re using version %1. Version %2 is now available!</source>
        <translation>Você está usando a versão %1. A versão %2 já está disponível!</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Ligação recusada</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Carteiras</translation>
    </message>
    <message>
        <source>Current wallet</source>
        <translation>Carteira atual</translation>
    </message>
    <message>
        <source>dApp connections</source>
        <translation>Conexões de dApps</translation>
    </message>
    <message>
        <source>The dApp could not be loaded. It may be corrupted or incompatible.</source>
        <translation>Não foi possível carregar a dApp. Pode estar danificada ou ser incompatível.</translation>
    </message>
    <message>
        <source>Connection to the node</source>
        <translation>Ligação ao nó</translation>
    </message>
</context>
<context>
    <name>ZyrMainMasterNodeScreen</name>
    <message>
        <source>What is needed to set up a master node?</source>
        <translation>O que é necessário para configurar um nó mestre?</translation>
    </message>
    <message>
        <source>— A machine that will stay running 24/7</source>
        <translation>— Uma máquina que ficará ligada 24/7</translation>
    </message>
    <message>
        <source>A home PC, a VPS or a Raspberry Pi will be suitable.
A mechanism has been developed to track the participation of master nodes in the consensus, which takes into account inaccessible nodes at the time of voting. Despite this, your node must be online 24/7, otherwise it will not earn validators fees.</source>
        <translation>Um PC doméstico, um VPS ou um Raspberry Pi são adequados.
Foi desenvolvido um mecanismo para acompanhar a participação dos nós mestres no consenso, que leva em conta os nós inacessíveis no momento da votação. Mesmo assim, seu nó deve ficar online 24/7; caso contrário, não receberá taxas de validador.</translation>
    </message>
    <message>
        <source>— A public IP address</source>
        <translation>— Um endereço IP público</translation>
    </message>
    <message>
        <source>While it is possible to use a private IP address, this will complicate the maintenance process. In the case of a private one, tracking of IP address changes will be required, as well as timely updates to the public node list. Otherwise, the node will not participate in consensus and will not earn validators fees.</source>
        <translation>Embora seja possível usar um endereço IP privado, isso complicará a manutenção. No caso de um IP privado, será necessário acompanhar as mudanças de endereço IP e atualizar a lista pública de nós a tempo. Caso contrário, o nó não participará do consenso e não receberá taxas de validador.</translation>
    </message>
    <message>
        <source>— IPv4 protocol</source>
        <translation>— Protocolo IPv4</translation>
    </message>
    <message>
        <source>The option to use an IP address with IPv6 protocol will be implemented in the future.</source>
        <translation>A opção de usar um endereço IP com o protocolo IPv6 será implementada no futuro.</translation>
    </message>
    <message>
        <source>— Your wallet balance must have</source>
        <translation>— O saldo da sua carteira deve ter</translation>
    </message>
    <message>
        <source>Start Master Node</source>
        <translation>Iniciar nó mestre</translation>
    </message>
    <message>
        <source>A registration is under way: follow it, retry or cancel it in its panel.</source>
        <translation>Há um registro em andamento: acompanhe, repita ou cancele-o no painel dele.</translation>
    </message>
    <message>
        <source>No node is installed on this computer, and a Master Node runs on one: install the node, then start here.</source>
        <translation>Não há nenhum nó instalado neste computador, e um Master Node funciona num nó: instale o nó e depois inicie aqui.</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodeNotFoundPopup</name>
    <message>
        <source>Master Node Not Found</source>
        <translation>Nó mestre não encontrado</translation>
    </message>
    <message>
        <source>Your master node was not found in the list of master nodes. This may indicate that the node is inactive or has been removed from the network.

If you did not request this action, please contact technical support.</source>
        <translation>Seu nó mestre não foi encontrado na lista de nós mestres. Isso pode indicar que o nó está inativo ou foi removido da rede.

Se você não solicitou esta ação, entre em contato com o suporte técnico.</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Endereço:</translation>
    </message>
    <message>
        <source>TX hash:</source>
        <translation>Hash da TX:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Valor copiado</translation>
    </message>
    <message>
        <source>Delete Master Node</source>
        <translation>Excluir nó mestre</translation>
    </message>
    <message>
        <source>Copy the TX hash</source>
        <translation>Copiar o hash da transação</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodePage</name>
    <message>
        <source>Success</source>
        <translation>Sucesso</translation>
    </message>
    <message>
        <source>Not a success</source>
        <translation>Sem sucesso</translation>
    </message>
    <message>
        <source>Order created</source>
        <translation>Ordem criada</translation>
    </message>
    <message>
        <source>Not created</source>
        <translation>Não criada</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodeScreen</name>
    <message>
        <source>Checking %1... %2/%3</source>
        <translation>Verificando %1... %2/%3</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
</context>
<context>
    <name>ZyrMessagePopup</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ZyrModuleCertificates</name>
    <message>
        <source>Incorrect certificate path</source>
        <translation>Caminho do certificado incorreto</translation>
    </message>
    <message>
        <source>Invalid source or destination path</source>
        <translation>Caminho de origem ou destino inválido</translation>
    </message>
    <message>
        <source>Source certificate file does not exist</source>
        <translation>O arquivo de certificado de origem não existe</translation>
    </message>
    <message>
        <source>Cannot create destination directory</source>
        <translation>Não foi possível criar o diretório de destino</translation>
    </message>
    <message>
        <source>Destination file already exists</source>
        <translation>O arquivo de destino já existe</translation>
    </message>
    <message>
        <source>Failed to copy certificate</source>
        <translation>Falha ao copiar o certificado</translation>
    </message>
    <message>
        <source>The certificate name is not specified.</source>
        <translation>O nome do certificado não foi especificado.</translation>
    </message>
    <message>
        <source>Certificate name already exists</source>
        <translation>Já existe um certificado com esse nome</translation>
    </message>
</context>
<context>
    <name>ZyrModuleDex</name>
    <message>
        <source>Error. Network not found</source>
        <translation>Erro. Rede não encontrada</translation>
    </message>
    <message>
        <source>Error. The Network and the Validate fee have different ticker</source>
        <translation>Erro. A rede e a taxa do validador têm tickers diferentes</translation>
    </message>
    <message>
        <source>Error. It is not possible to pay fees</source>
        <translation>Erro. Não é possível pagar as taxas</translation>
    </message>
    <message>
        <source>Error. It is not possible to pay</source>
        <translation>Erro. Não é possível pagar</translation>
    </message>
</context>
<context>
    <name>ZyrModuleDexLightPanel</name>
    <message>
        <source>Error. Enter the amount and the rate as numbers</source>
        <translation>Erro. Informe a quantidade e a cotação como números</translation>
    </message>
</context>
<context>
    <name>ZyrModuleMasterNode</name>
    <message>
        <source>false</source>
        <translation>não</translation>
    </message>
    <message>
        <source>true</source>
        <translation>sim</translation>
    </message>
    <message>
        <source>active</source>
        <translation>ativo</translation>
    </message>
    <message>
        <source>no active</source>
        <translation>inativo</translation>
    </message>
</context>
<context>
    <name>ZyrModuleQrScanner</name>
    <message>
        <source>QR code does not contain a valid wallet address</source>
        <translation>O código QR não contém um endereço de carteira válido</translation>
    </message>
</context>
<context>
    <name>ZyrModuleSrvDex</name>
    <message>
        <source>Failed to get pairs data</source>
        <translation>Falha ao obter os dados dos pares</translation>
    </message>
    <message>
        <source>Missing required parameters</source>
        <translation>Parâmetros obrigatórios ausentes</translation>
    </message>
    <message>
        <source>Empty response from node</source>
        <translation>Resposta vazia do nó</translation>
    </message>
    <message>
        <source>The node did not accept the transaction</source>
        <translation>O nó não aceitou a transação</translation>
    </message>
</context>
<context>
    <name>ZyrModuleWallet</name>
    <message>
        <source>No seed phrase or recovery file</source>
        <translation>Nenhuma frase-semente ou arquivo de recuperação</translation>
    </message>
    <message>
        <source>Remove error</source>
        <translation>Erro ao remover</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Taxa não encontrada</translation>
    </message>
    <message>
        <source>Transfer error</source>
        <translation>Erro na transferência</translation>
    </message>
    <message>
        <source>Invalid amount</source>
        <translation>Valor inválido</translation>
    </message>
    <message>
        <source>Invalid amount: at most %1 digits after the decimal point</source>
        <translation>Valor inválido: no máximo %1 dígitos após o ponto decimal</translation>
    </message>
</context>
<context>
    <name>ZyrModuleWeb3</name>
    <message>
        <source>This connection request is no longer waiting (the dApp sent newer ones, or it went away). Connect again from the dApp.</source>
        <translation>Este pedido de conexão já não está à espera (a dApp enviou outros mais novos ou saiu). Conecte-se novamente a partir da dApp.</translation>
    </message>
    <message>
        <source>The site stopped waiting: nothing was sent</source>
        <translation>O site deixou de esperar: nada foi enviado</translation>
    </message>
    <message>
        <source>%1 stopped waiting: nothing was sent</source>
        <translation>%1 deixou de esperar: nada foi enviado</translation>
    </message>
    <message>
        <source>The site stopped waiting: it was not connected</source>
        <translation>O site deixou de esperar: não foi conectado</translation>
    </message>
    <message>
        <source>%1 stopped waiting: it was not connected</source>
        <translation>%1 deixou de esperar: não foi conectado</translation>
    </message>
</context>
<context>
    <name>ZyrModuledApps</name>
    <message>
        <source>Vorteline Bridge</source>
        <translation>Vorteline Bridge</translation>
    </message>
    <message>
        <source>Cross-chain bridge for Vorteline Network</source>
        <translation>Ponte entre cadeias para a rede Vorteline</translation>
    </message>
    <message>
        <source>Vorteline WebDex</source>
        <translation>Vorteline WebDex</translation>
    </message>
    <message>
        <source>Decentralized exchange for Vorteline Network</source>
        <translation>Exchange descentralizada para a rede Vorteline</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be the name of a dApp.</source>
        <translation>&quot;%1&quot; não pode ser o nome de uma dApp.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>O ficheiro não pode ser lido.</translation>
    </message>
    <message>
        <source>The file is not a zip archive, or it is empty.</source>
        <translation>O ficheiro não é um arquivo zip, ou está vazio.</translation>
    </message>
    <message>
        <source>The archive holds &quot;%1&quot; outside the folder &quot;%2&quot;: every entry of the dApp %3 must lie under %2.</source>
        <translation>O arquivo contém &quot;%1&quot; fora da pasta &quot;%2&quot;: todas as entradas da dApp %3 têm de estar em %2.</translation>
    </message>
    <message>
        <source>Something named &quot;%1&quot; that is not a dApp&apos;s folder is in the dApps folder.</source>
        <translation>Na pasta de dApps existe &quot;%1&quot;, que não é a pasta de uma dApp.</translation>
    </message>
    <message>
        <source>The archive cannot be unpacked: %1.</source>
        <translation>Não é possível descompactar o arquivo: %1.</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>erro desconhecido</translation>
    </message>
    <message>
        <source>A dApp named &quot;%1&quot; is already listed.</source>
        <translation>Já existe na lista uma dApp chamada &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>ZyrModulesController</name>
    <message>
        <source>Confirmation Required</source>
        <translation>Confirmação necessária</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Carteira</translation>
    </message>
    <message>
        <source>Please review and confirm the operation</source>
        <translation>Revise e confirme a operação</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppOverlay</name>
    <message>
        <source>Native dApp</source>
        <translation>dApp nativo</translation>
    </message>
    <message>
        <source>Loading %1...</source>
        <translation>Carregando %1...</translation>
    </message>
    <message>
        <source>Failed to load dApp</source>
        <translation>Falha ao carregar o dApp</translation>
    </message>
    <message>
        <source>The dApp could not be loaded. It may be corrupted or incompatible.</source>
        <translation>Não foi possível carregar a dApp. Pode estar danificada ou ser incompatível.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppSettingsMenu</name>
    <message>
        <source>Run</source>
        <translation>Executar</translation>
    </message>
    <message>
        <source>Activate dApp</source>
        <translation>Ativar dApp</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Deactivate dApp</source>
        <translation>Desativar dApp</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Delete dApp</source>
        <translation>Excluir dApp</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppsFilterRow</name>
    <message>
        <source>Native dApps filter</source>
        <translation>Filtro de dApps nativos</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Verificado</translation>
    </message>
    <message>
        <source>Unverified</source>
        <translation>Não verificado</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Ambos</translation>
    </message>
</context>
<context>
    <name>ZyrNetworksPanel</name>
    <message>
        <source>Local node</source>
        <translation>Nó local</translation>
    </message>
    <message>
        <source>Remote node</source>
        <translation>Nó remoto</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>Modo leve</translation>
    </message>
    <message>
        <source>State: </source>
        <translation>Estado: </translation>
    </message>
    <message>
        <source>Target state: </source>
        <translation>Estado alvo: </translation>
    </message>
    <message>
        <source>Active links: </source>
        <translation>Links ativos: </translation>
    </message>
    <message>
        <source> of </source>
        <translation> de </translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>Endereço: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Processando...</translation>
    </message>
    <message>
        <source>Sync network</source>
        <translation>Sincronizar rede</translation>
    </message>
    <message>
        <source>Earlier networks</source>
        <translation>Redes anteriores</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Copiar o endereço em %1</translation>
    </message>
    <message>
        <source>Later networks</source>
        <translation>Próximas redes</translation>
    </message>
</context>
<context>
    <name>ZyrNodeAddFormatter</name>
    <message>
        <source>Action:</source>
        <translation>Ação:</translation>
    </message>
    <message>
        <source>Add this node to the node list of %1</source>
        <translation>Adicionar este nó à lista de nós de %1</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Comando:</translation>
    </message>
    <message>
        <source>Add Node</source>
        <translation>Adicionar nó</translation>
    </message>
</context>
<context>
    <name>ZyrNodeModePopup</name>
    <message>
        <source>Select Node mode</source>
        <translation>Selecione o modo do nó</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Remoto</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Leve</translation>
    </message>
    <message>
        <source>: Operate node locally (may require installation)</source>
        <translation>: operar o nó localmente (pode exigir instalação)</translation>
    </message>
    <message>
        <source>: Operate node remotely</source>
        <translation>: operar o nó remotamente</translation>
    </message>
    <message>
        <source>: Working with public RPC nodes</source>
        <translation>: trabalhar com nós RPC públicos</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Ordens</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>Nó mestre</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnóstico</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>• %1 tab is not supported</source>
        <translation>• A aba %1 não é suportada</translation>
    </message>
    <message>
        <source>You can change the mode in the settings menu</source>
        <translation>Você pode mudar o modo no menu de configurações</translation>
    </message>
    <message>
        <source>RPC node address</source>
        <translation>Endereço do nó RPC</translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation>Não perguntar novamente</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Aceitar</translation>
    </message>
    <message>
        <source>This is a public node&apos;s address. Remote mode needs a node you trust; choose Light mode to use public nodes.</source>
        <translation>Este é o endereço de um nó público. O modo remoto precisa de um nó em que você confia; escolha o modo leve para usar nós públicos.</translation>
    </message>
    <message>
        <source>The address could not be used.</source>
        <translation>Não foi possível usar este endereço.</translation>
    </message>
    <message>
        <source>Node mode</source>
        <translation>Modo do nó</translation>
    </message>
</context>
<context>
    <name>ZyrNodeRestartFormatter</name>
    <message>
        <source>Action:</source>
        <translation>Ação:</translation>
    </message>
    <message>
        <source>Meanwhile:</source>
        <translation>Enquanto isso:</translation>
    </message>
    <message>
        <source>Restart the node?</source>
        <translation>Reiniciar o nó?</translation>
    </message>
    <message>
        <source>Stop the node on this computer and start it again</source>
        <translation>Parar o nó neste computador e iniciá-lo novamente</translation>
    </message>
    <message>
        <source>The wallet cannot reach the node until it is back; it reconnects by itself.</source>
        <translation>A carteira não alcança o nó até que ele volte; ela se reconecta sozinha.</translation>
    </message>
</context>
<context>
    <name>ZyrNodeSettingsPanel</name>
    <message>
        <source>Go online at start</source>
        <translation>Ficar online ao iniciar</translation>
    </message>
    <message>
        <source>Debug mode</source>
        <translation>Modo de depuração</translation>
    </message>
    <message>
        <source>Detailed command log</source>
        <translation>Log detalhado de comandos</translation>
    </message>
    <message>
        <source>RPC server</source>
        <translation>Servidor RPC</translation>
    </message>
    <message>
        <source>RPC server address</source>
        <translation>Endereço do servidor RPC</translation>
    </message>
    <message>
        <source>Notification address</source>
        <translation>Endereço de notificação</translation>
    </message>
    <message>
        <source>Node settings</source>
        <translation>Configurações do nó</translation>
    </message>
    <message>
        <source>No configuration of a local node was found on this computer.</source>
        <translation>Nenhuma configuração de nó local foi encontrada neste computador.</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Redes</translation>
    </message>
    <message>
        <source>Role: %1</source>
        <translation>Função: %1</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>não definido</translation>
    </message>
    <message>
        <source>Saved changes take effect when the node restarts.</source>
        <translation>As alterações salvas entram em vigor quando o nó for reiniciado.</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
</context>
<context>
    <name>ZyrNodeWaitPanel</name>
    <message>
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Remoto</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Leve</translation>
    </message>
    <message>
        <source>the node on this computer</source>
        <translation>o nó neste computador</translation>
    </message>
    <message>
        <source>the public nodes</source>
        <translation>os nós públicos</translation>
    </message>
    <message>
        <source>no address entered</source>
        <translation>nenhum endereço inserido</translation>
    </message>
    <message>
        <source>Creating and restoring a wallet wait for the node. Check the node mode (%1), the node address (%2) and that the node works on the network you want.</source>
        <translation>Criar e restaurar uma carteira aguardam o nó. Verifique o modo do nó (%1), o endereço do nó (%2) e se o nó funciona na rede que deseja.</translation>
    </message>
    <message>
        <source>Change node mode</source>
        <translation>Alterar o modo do nó</translation>
    </message>
    <message>
        <source>Import a wallet file</source>
        <translation>Importar arquivo de carteira</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
</context>
<context>
    <name>ZyrOpenFilePicker</name>
    <message>
        <source>Folder above</source>
        <translation>Pasta acima</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>Tipo de arquivo</translation>
    </message>
    <message>
        <source>Folder chosen: %1</source>
        <translation>Pasta escolhida: %1</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Escolher</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Esta pasta está vazia</translation>
    </message>
</context>
<context>
    <name>ZyrOrderCreate</name>
    <message>
        <source>New Order</source>
        <translation>Nova ordem</translation>
    </message>
    <message>
        <source>Select Type</source>
        <translation>Selecione o tipo</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Redes</translation>
    </message>
    <message>
        <source>Fee value</source>
        <translation>Valor da taxa</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preço</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokens</translation>
    </message>
    <message>
        <source>Amount units</source>
        <translation>Qtd. de unidades</translation>
    </message>
    <message>
        <source>Node address</source>
        <translation>Endereço do nó</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Região</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhum</translation>
    </message>
    <message>
        <source>Continent</source>
        <translation>Continente</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Certificado</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certificados</translation>
    </message>
    <message>
        <source>Create new Order</source>
        <translation>Criar nova ordem</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unidade</translation>
    </message>
</context>
<context>
    <name>ZyrOrderCreateDone</name>
    <message>
        <source>Order created
successfully</source>
        <translation>Ordem criada
com sucesso</translation>
    </message>
    <message>
        <source>Creating order error</source>
        <translation>Erro ao criar a ordem</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>ZyrOrderHeader</name>
    <message>
        <source>%1 Order %2</source>
        <translation>Ordem %1 %2</translation>
    </message>
</context>
<context>
    <name>ZyrOrderInfo</name>
    <message>
        <source>Info about order</source>
        <translation>Informações da ordem</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Copiar %1</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersMasterNodeRightPanel</name>
    <message>
        <source>Orders</source>
        <translation>Ordens</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Personal</source>
        <translation>Pessoais</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preço</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>Edit order</source>
        <translation>Editar ordem</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Criar ordem</translation>
    </message>
    <message>
        <source>Copy the hash</source>
        <translation>Copiar o hash</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersPage</name>
    <message>
        <source>Orders loading...</source>
        <translation>Carregando ordens...</translation>
    </message>
    <message>
        <source>New Order</source>
        <translation>Nova ordem</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersScreen</name>
    <message>
        <source>Orders loading...</source>
        <translation>Carregando ordens...</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersTab</name>
    <message>
        <source>New Order</source>
        <translation>Nova ordem</translation>
    </message>
</context>
<context>
    <name>ZyrPlatformNotifier</name>
    <message>
        <source>Show Wallet</source>
        <translation>Mostrar carteira</translation>
    </message>
    <message>
        <source>Enable Notifications</source>
        <translation>Ativar notificações</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Vorteline Wallet</source>
        <translation>Vorteline Wallet</translation>
    </message>
    <message>
        <source>%1 requests approval for &apos;%2&apos;</source>
        <translation>%1 solicita aprovação para &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Approval Required</source>
        <translation>Aprovação necessária</translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation>Solicitação de conexão</translation>
    </message>
    <message>
        <source>%1 wants to connect
%2</source>
        <translation>%1 deseja se conectar
%2</translation>
    </message>
</context>
<context>
    <name>ZyrQrImageDialog</name>
    <message>
        <source>Select QR Code Image</source>
        <translation>Selecione a imagem do código QR</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation>Imagens (*.png *.jpg *.jpeg *.bmp *.gif)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>Imagens (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
</context>
<context>
    <name>ZyrQrScannerPopup</name>
    <message>
        <source>Could not find valid QR code in image</source>
        <translation>Nenhum código QR válido encontrado na imagem</translation>
    </message>
    <message>
        <source>Point camera at wallet address QR code</source>
        <translation>Aponte a câmera para o código QR do endereço da carteira</translation>
    </message>
    <message>
        <source>Point camera at WalletConnect QR code</source>
        <translation>Aponte a câmera para o código QR do WalletConnect</translation>
    </message>
    <message>
        <source>Camera Permission Required</source>
        <translation>Permissão da câmera necessária</translation>
    </message>
    <message>
        <source>Please allow camera access in your device settings to scan QR codes.</source>
        <translation>Permita o acesso à câmera nas configurações do dispositivo para escanear códigos QR.</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir configurações</translation>
    </message>
    <message>
        <source>Choose from Gallery Instead</source>
        <translation>Escolher da galeria em vez disso</translation>
    </message>
    <message>
        <source>Scan QR Code</source>
        <translation>Escanear código QR</translation>
    </message>
    <message>
        <source>Choose from Gallery</source>
        <translation>Escolher da galeria</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>QR Code Detected!</source>
        <translation>Código QR detectado!</translation>
    </message>
</context>
<context>
    <name>ZyrQueueRemovalFormatter</name>
    <message>
        <source>Transfer:</source>
        <translation>Transferência:</translation>
    </message>
    <message>
        <source>The queue no longer holds this transfer</source>
        <translation>A fila já não contém esta transferência</translation>
    </message>
    <message>
        <source>Remove a queued transfer</source>
        <translation>Remover uma transferência da fila</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Enviar para:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Then:</source>
        <translation>Depois:</translation>
    </message>
    <message>
        <source>The transfer leaves the queue and is not sent.</source>
        <translation>A transferência sai da fila e não é enviada.</translation>
    </message>
    <message>
        <source>Remove %1 %2 from the queue?</source>
        <translation>Remover %1 %2 da fila?</translation>
    </message>
</context>
<context>
    <name>ZyrReceiveScreen</name>
    <message>
        <source>Receive</source>
        <translation>Receber</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
</context>
<context>
    <name>ZyrRecipientDropDown</name>
    <message>
        <source>Address book</source>
        <translation>Agenda de endereços</translation>
    </message>
    <message>
        <source>Save name</source>
        <translation>Salvar nome</translation>
    </message>
    <message>
        <source>Edit name</source>
        <translation>Editar nome</translation>
    </message>
    <message>
        <source>Delete contact</source>
        <translation>Excluir contato</translation>
    </message>
    <message>
        <source>Choose from the address book</source>
        <translation>Escolher no catálogo de endereços</translation>
    </message>
    <message>
        <source>Contact name</source>
        <translation>Nome do contato</translation>
    </message>
    <message>
        <source>Save the name of %1</source>
        <translation>Salvar o nome de %1</translation>
    </message>
    <message>
        <source>Edit the name of %1</source>
        <translation>Editar o nome de %1</translation>
    </message>
    <message>
        <source>Delete the contact %1</source>
        <translation>Excluir o contato %1</translation>
    </message>
    <message>
        <source>Send to %1</source>
        <translation>Enviar para %1</translation>
    </message>
</context>
<context>
    <name>ZyrRecoveryPanel</name>
    <message>
        <source>File loaded</source>
        <translation>Arquivo carregado</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Arquivo salvo</translation>
    </message>
    <message>
        <source>File loading error.</source>
        <translation>Erro ao carregar o arquivo.</translation>
    </message>
    <message>
        <source>File saving error.</source>
        <translation>Erro ao salvar o arquivo.</translation>
    </message>
    <message>
        <source>The clipboard does not
contain 24 words</source>
        <translation>A área de transferência não
contém 24 palavras</translation>
    </message>
    <message>
        <source>Restore wallet</source>
        <translation>Restaurar carteira</translation>
    </message>
    <message>
        <source>New wallet</source>
        <translation>Nova carteira</translation>
    </message>
    <message numerus="yes">
        <source>Recovery method: %n words</source>
        <translation>
            <numerusform>Método de recuperação: %n palavra</numerusform>
            <numerusform>Método de recuperação: %n palavras</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovery method: Backup file</source>
        <translation>Método de recuperação: arquivo de backup</translation>
    </message>
    <message>
        <source>Copy the previously saved words to the clipboard and click the &apos;Paste&apos; button.</source>
        <translation>Copie as palavras salvas anteriormente para a área de transferência e clique no botão &apos;Colar&apos;.</translation>
    </message>
    <message>
        <source>Keep these words in a safe place. They will be required to restore your wallet in case of loss of access to it.</source>
        <translation>Guarde estas palavras em um local seguro. Elas serão necessárias para restaurar sua carteira caso você perca o acesso a ela.</translation>
    </message>
    <message>
        <source>Click the &apos;Load&apos; button and select the previously saved backup file.</source>
        <translation>Clique no botão &apos;Carregar&apos; e selecione o arquivo de backup salvo anteriormente.</translation>
    </message>
    <message>
        <source>Click the &apos;Save&apos; button and keep backup file in a safe place. They will be required to restore your wallet in case of loss of access to it.</source>
        <translation>Clique no botão &apos;Salvar&apos; e guarde o arquivo de backup em um local seguro. Ele será necessário para restaurar sua carteira caso você perca o acesso a ela.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Words copied</source>
        <translation>Palavras copiadas</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Colar</translation>
    </message>
    <message>
        <source>clear all</source>
        <translation>limpar tudo</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Carregar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Open wallet recovery file...</source>
        <translation>Abrir arquivo de recuperação da carteira...</translation>
    </message>
    <message>
        <source>Save wallet recovery file...</source>
        <translation>Salvar arquivo de recuperação da carteira...</translation>
    </message>
    <message>
        <source>Wallet recovery files (*.walletbackup)</source>
        <translation>Arquivos de recuperação de carteira (*.walletbackup)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Confirm Creation</source>
        <translation>Confirmar criação</translation>
    </message>
    <message>
        <source>I&apos;m aware that a wallet seed phrase can&apos;t be generated after wallet creation</source>
        <translation>Estou ciente de que a frase-semente da carteira não pode ser gerada após a criação da carteira</translation>
    </message>
    <message>
        <source>I&apos;m aware that a wallet backup file can&apos;t be generated after wallet creation</source>
        <translation>Estou ciente de que o arquivo de backup da carteira não pode ser gerado após a criação da carteira</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I save the seed phrase correctly I will lose access to my wallet after deleting it</source>
        <translation>Estou ciente de que, se eu não guardar a frase-semente corretamente, perderei o acesso à minha carteira após excluí-la</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I have an undamaged backup file I will lose access to my wallet after deleting it</source>
        <translation>Estou ciente de que, se eu não tiver um arquivo de backup intacto, perderei o acesso à minha carteira após excluí-la</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message numerus="yes">
        <source>Type or paste all %n words to go on.</source>
        <translation>
            <numerusform>Digite ou cole a %n palavra para continuar.</numerusform>
            <numerusform>Digite ou cole todas as %n palavras para continuar.</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy the words, or tick &quot;I have written the words down&quot;, to go on.</source>
        <translation>Copie as palavras ou marque &quot;Anotei as palavras&quot; para continuar.</translation>
    </message>
    <message>
        <source>Load the backup file to go on.</source>
        <translation>Carregue o arquivo de backup para continuar.</translation>
    </message>
    <message>
        <source>Save the backup file to go on.</source>
        <translation>Salve o arquivo de backup para continuar.</translation>
    </message>
    <message>
        <source>I have written the words down</source>
        <translation>Anotei as palavras</translation>
    </message>
    <message numerus="yes">
        <source>The clipboard does not contain %n words</source>
        <translation>
            <numerusform>A área de transferência não contém %n palavra</numerusform>
            <numerusform>A área de transferência não contém %n palavras</numerusform>
        </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Word %1</source>
        <translation>Palavra %1</translation>
    </message>
    <message>
        <source>Word %1 is not in the word list.</source>
        <translation>A palavra %1 não está na lista de palavras.</translation>
    </message>
    <message>
        <source>Words %1 are not in the word list.</source>
        <translation>As palavras %1 não estão na lista de palavras.</translation>
    </message>
    <message>
        <source>Check the words before restoring</source>
        <translation>Verifique as palavras antes de restaurar</translation>
    </message>
    <message>
        <source>Words outside the list make another wallet, not the one written on your paper: it is empty, and what it receives is lost when you later restore from the right words.</source>
        <translation>Palavras fora da lista criam outra carteira, não a que está no seu papel: fica vazia, e o que receber perde-se quando mais tarde restaurar com as palavras certas.</translation>
    </message>
    <message>
        <source>Check the words</source>
        <translation>Verificar as palavras</translation>
    </message>
    <message>
        <source>Restore anyway</source>
        <translation>Restaurar mesmo assim</translation>
    </message>
</context>
<context>
    <name>ZyrRemoveMasterNodePopup</name>
    <message>
        <source>Are you sure you would like to delete this master node?</source>
        <translation>Tem certeza de que deseja excluir este nó mestre?</translation>
    </message>
    <message>
        <source>Warning: Before deleting the master node, it is recommended to save all data about it for potential future recovery.</source>
        <translation>Aviso: antes de excluir o nó mestre, recomenda-se salvar todos os dados dele para uma possível recuperação futura.</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Endereço:</translation>
    </message>
    <message>
        <source>Stake:</source>
        <translation>Stake:</translation>
    </message>
    <message>
        <source>I am sure that I want to delete this master node</source>
        <translation>Tenho certeza de que quero excluir este nó mestre</translation>
    </message>
    <message>
        <source>Delete Master Node</source>
        <translation>Excluir nó mestre</translation>
    </message>
</context>
<context>
    <name>ZyrRunCmdFormatter</name>
    <message>
        <source>Command:</source>
        <translation>Comando:</translation>
    </message>
    <message>
        <source>Runs on:</source>
        <translation>Executado em:</translation>
    </message>
    <message>
        <source>the node&apos;s command server</source>
        <translation>o servidor de comandos do nó</translation>
    </message>
    <message>
        <source>the node&apos;s tool program on this computer</source>
        <translation>o programa de ferramentas do nó neste computador</translation>
    </message>
    <message>
        <source>Run console command</source>
        <translation>Executar comando do console</translation>
    </message>
</context>
<context>
    <name>ZyrSaveFileDialog</name>
    <message>
        <source>Replace file?</source>
        <translation>Substituir arquivo?</translation>
    </message>
    <message>
        <source>A file named &quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>Já existe um arquivo chamado &quot;%1&quot;. Deseja substituí-lo?</translation>
    </message>
    <message>
        <source>Type a file name.</source>
        <translation>Digite um nome de arquivo.</translation>
    </message>
    <message>
        <source>Folder above</source>
        <translation>Pasta acima</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nome do arquivo</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a folder. Type the file name only: the file is saved in the folder shown.</source>
        <translation>&quot;%1&quot; contém uma pasta. Digite apenas o nome do arquivo: o arquivo é salvo na pasta mostrada.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name.</source>
        <translation>&quot;%1&quot; não é um nome de arquivo.</translation>
    </message>
    <message>
        <source>The folder shown no longer exists. Choose another folder.</source>
        <translation>A pasta mostrada não existe mais. Escolha outra pasta.</translation>
    </message>
    <message>
        <source>The folder shown cannot be written to. Choose another folder.</source>
        <translation>Não é possível gravar na pasta mostrada. Escolha outra pasta.</translation>
    </message>
    <message>
        <source>The file cannot be saved here.</source>
        <translation>O arquivo não pode ser salvo aqui.</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>Tipo de arquivo</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Esta pasta está vazia</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Arquivos</translation>
    </message>
</context>
<context>
    <name>ZyrSettingsScreen</name>
    <message>
        <source>Wallets</source>
        <translation>Carteiras</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Configurações da carteira</translation>
    </message>
    <message>
        <source>Add a wallet</source>
        <translation>Adicionar carteira</translation>
    </message>
</context>
<context>
    <name>ZyrSettingsSections</name>
    <message>
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Remoto</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Leve</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Remove the node&apos;s data?</source>
        <translation>Remover os dados do nó?</translation>
    </message>
    <message>
        <source>The node&apos;s chains and database are deleted and downloaded again from the network. Wallet files are not touched.</source>
        <translation>As cadeias e o banco de dados do nó são excluídos e baixados novamente da rede. Os arquivos da carteira não são alterados.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Nó</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Conexão</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Node mode</source>
        <translation>Modo do nó</translation>
    </message>
    <message>
        <source>Remote node address</source>
        <translation>Endereço do nó remoto</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>The node runs on this computer.</source>
        <translation>O nó é executado neste computador.</translation>
    </message>
    <message>
        <source>The wallet works with a node you trust at the address above.</source>
        <translation>A carteira trabalha com um nó de sua confiança no endereço acima.</translation>
    </message>
    <message>
        <source>The wallet works with public nodes; the node&apos;s own settings are not available.</source>
        <translation>A carteira trabalha com nós públicos; as configurações próprias do nó não estão disponíveis.</translation>
    </message>
    <message>
        <source>Restart node</source>
        <translation>Reiniciar nó</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Removendo...</translation>
    </message>
    <message>
        <source>Remove node data</source>
        <translation>Remover dados do nó</translation>
    </message>
    <message>
        <source>Node settings...</source>
        <translation>Configurações do nó...</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Versões</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Carteira</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Verificar atualizações</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconhecido</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Verificar</translation>
    </message>
    <message>
        <source>Tell me when a new wallet version is out</source>
        <translation>Avisar quando houver uma nova versão da carteira</translation>
    </message>
    <message>
        <source>Tell me when the node needs an update</source>
        <translation>Avisar quando o nó precisar de atualização</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Compacto</translation>
    </message>
    <message>
        <source>This is a public node&apos;s address. Remote mode needs a node you trust; choose Light mode to use public nodes.</source>
        <translation>Este é o endereço de um nó público. O modo remoto precisa de um nó em que você confia; escolha o modo leve para usar nós públicos.</translation>
    </message>
    <message>
        <source>Restarting the node...</source>
        <translation>Reiniciando o nó...</translation>
    </message>
</context>
<context>
    <name>ZyrSharedFundsController</name>
    <message>
        <source>The operation was not sent: some of its details are missing.</source>
        <translation>A operação não foi enviada: faltam alguns dos seus dados.</translation>
    </message>
</context>
<context>
    <name>ZyrSharedFundsTab</name>
    <message>
        <source>Shared Fund
Placed to queue</source>
        <translation>Fundo compartilhado
colocado na fila</translation>
    </message>
    <message>
        <source>Id queue:
</source>
        <translation>ID da fila:
</translation>
    </message>
    <message>
        <source>Id queue copied</source>
        <translation>ID da fila copiado</translation>
    </message>
    <message>
        <source>Shared fund
Created successfully!</source>
        <translation>Fundo compartilhado
criado com sucesso!</translation>
    </message>
    <message>
        <source>Address:
</source>
        <translation>Endereço:
</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>Shared fund
Creating error</source>
        <translation>Fundo compartilhado
erro ao criar</translation>
    </message>
    <message>
        <source>Refill
Placed to queue</source>
        <translation>Recarga
colocada na fila</translation>
    </message>
    <message>
        <source>Refill
Successfully!</source>
        <translation>Recarga
concluída!</translation>
    </message>
    <message>
        <source>Refill
Error!</source>
        <translation>Recarga
Erro!</translation>
    </message>
    <message>
        <source>Hash:
</source>
        <translation>Hash:
</translation>
    </message>
    <message>
        <source>Shared funds
Placed to queue</source>
        <translation>Fundos compartilhados
colocados na fila</translation>
    </message>
    <message>
        <source>Shared funds
Created successfully!</source>
        <translation>Fundos compartilhados
criados com sucesso!</translation>
    </message>
    <message>
        <source>Shared funds
Error create!</source>
        <translation>Fundos compartilhados
erro ao criar!</translation>
    </message>
</context>
<context>
    <name>ZyrStartMasterNodeRightPanel</name>
    <message>
        <source>Create new certificate</source>
        <translation>Criar novo certificado</translation>
    </message>
    <message>
        <source>Upload certificate</source>
        <translation>Carregar certificado</translation>
    </message>
    <message>
        <source>Select existing certificate</source>
        <translation>Selecionar certificado existente</translation>
    </message>
    <message>
        <source>Start master node</source>
        <translation>Iniciar nó mestre</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Certificado</translation>
    </message>
    <message>
        <source>Enter certificate name</source>
        <translation>Informe o nome do certificado</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Assinatura</translation>
    </message>
    <message>
        <source>Unpin certificate</source>
        <translation>Desvincular certificado</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certificados</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Carteira</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Carteiras</translation>
    </message>
    <message>
        <source>Fee value</source>
        <translation>Valor da taxa</translation>
    </message>
    <message>
        <source>Stake value</source>
        <translation>Valor do stake</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Saldo:</translation>
    </message>
    <message>
        <source>Start Master Node</source>
        <translation>Iniciar nó mestre</translation>
    </message>
    <message>
        <source>Existing certificate</source>
        <translation>Certificado existente</translation>
    </message>
    <message>
        <source>Certificates (%1)</source>
        <translation>Certificados (%1)</translation>
    </message>
</context>
<context>
    <name>ZyrTokensTab</name>
    <message>
        <source>List of all available tokens in the networks</source>
        <translation>Lista de todos os tokens disponíveis nas redes</translation>
    </message>
    <message>
        <source>Total Supply</source>
        <translation>Oferta total</translation>
    </message>
    <message>
        <source>Info about token</source>
        <translation>Informações do token</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Auth signs</source>
        <translation>Assin. de aut.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>Decimals</source>
        <translation>Casas decimais</translation>
    </message>
    <message>
        <source>Current supply</source>
        <translation>Oferta atual</translation>
    </message>
    <message>
        <source>Total supply</source>
        <translation>Oferta total</translation>
    </message>
    <message>
        <source>Total emissions</source>
        <translation>Emissões totais</translation>
    </message>
    <message>
        <source>Ticker from</source>
        <translation>Ticker de origem</translation>
    </message>
    <message>
        <source>Ticker rate</source>
        <translation>Cotação do ticker</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Assinaturas</translation>
    </message>
    <message>
        <source>KEY</source>
        <translation>CHAVE</translation>
    </message>
    <message>
        <source>Key sign copied</source>
        <translation>Assin. da chave copiada</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>TIPO</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Emission</source>
        <translation>Emissão</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Copy the sign key</source>
        <translation>Copiar a chave de assinatura</translation>
    </message>
</context>
<context>
    <name>ZyrTransactionQueueController</name>
    <message>
        <source>Not enough %1: the operation needs %2 %1, the balance is %3 %1.</source>
        <translation>%1 insuficiente: a operação precisa de %2 %1, o saldo é %3 %1.</translation>
    </message>
</context>
<context>
    <name>ZyrTransferAnnouncer</name>
    <message>
        <source>Your transfer of %1 is sent.</source>
        <translation>A sua transferência de %1 foi enviada.</translation>
    </message>
    <message>
        <source>The network declined it.</source>
        <translation>A rede recusou-a.</translation>
    </message>
    <message>
        <source>Your transfer of %1 failed: %2</source>
        <translation>A sua transferência de %1 falhou: %2</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificado:</translation>
    </message>
    <message>
        <source>Public key:</source>
        <translation>Chave pública:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Conditional transaction creation</source>
        <translation>Criação de transação condicional</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondRefillFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Conditional transaction refill</source>
        <translation>Recarga de transação condicional</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Service UID:</source>
        <translation>UID do serviço:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Conditional transaction removal</source>
        <translation>Remoção de transação condicional</translation>
    </message>
</context>
<context>
    <name>ZyrTxCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Enviar para:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Recipient %1</source>
        <translation>Destinatário %1</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Valor total</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>grande demais</translation>
    </message>
    <message>
        <source>Warning:</source>
        <translation>Aviso:</translation>
    </message>
    <message>
        <source>%1 recipients but %2 amounts: the transfer will be refused</source>
        <translation>%1 destinatários, mas %2 valores: a transferência será recusada</translation>
    </message>
    <message>
        <source>Transfer of tokens to another wallet</source>
        <translation>Transferência de tokens para outra carteira</translation>
    </message>
    <message>
        <source>Burning of tokens.</source>
        <translation>Queima de tokens.</translation>
    </message>
    <message>
        <source>Bridge transaction or other custom transactions.</source>
        <translation>Transação de ponte ou outras transações personalizadas.</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>The address %1 is of %2, not %3: the transfer will be refused</source>
        <translation>O endereço %1 é da rede %2, não da %3: a transferência será recusada</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexOrderCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Par:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Cotação:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>DEX order creation transaction</source>
        <translation>Transação de criação de ordem na DEX</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexOrderRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Par:</translation>
    </message>
    <message>
        <source>You will receive:</source>
        <translation>Você receberá:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Cotação:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>DEX order removal transaction</source>
        <translation>Transação de remoção de ordem na DEX</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexPurchaseFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Par:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Cotação:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>DEX order purchase transaction</source>
        <translation>Transação de compra de ordem na DEX</translation>
    </message>
</context>
<context>
    <name>ZyrTxJsonFormatter</name>
    <message>
        <source>JSON transaction creation</source>
        <translation>Criação de transação JSON</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Transaction:</source>
        <translation>Transação:</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>ausente</translation>
    </message>
    <message>
        <source>cannot be read as a transaction</source>
        <translation>não pode ser lido como transação</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Change:</source>
        <translation>Troco:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Enviar para:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Valor total</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>grande demais</translation>
    </message>
</context>
<context>
    <name>ZyrTxOrderStakerFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Tax:</source>
        <translation>Taxa:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Staker order creation transaction</source>
        <translation>Transação de criação de ordem de staker</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedHoldFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Signs minimum:</source>
        <translation>Mínimo de assinaturas:</translation>
    </message>
    <message>
        <source>pKey hashes:</source>
        <translation>Hashes de pKey:</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>Tag:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Shared Funds Hold</source>
        <translation>Retenção em fundo compartilhado</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedRefillFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Shared Funds Refill</source>
        <translation>Recarga de fundo compartilhado</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedSignFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificado:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Shared Funds Sign</source>
        <translation>Assinatura de fundo compartilhado</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedTakeFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Enviar para:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Shared Funds Take</source>
        <translation>Saque de fundo compartilhado</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Valor total</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>grande demais</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexCancelAllFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Par:</translation>
    </message>
    <message>
        <source>Side:</source>
        <translation>Lado:</translation>
    </message>
    <message>
        <source>Seller:</source>
        <translation>Vendedor:</translation>
    </message>
    <message>
        <source>Limit:</source>
        <translation>Limite:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>DEX v2 cancel all orders</source>
        <translation>DEX v2: cancelar todas as ordens</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexMigrateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>From (old tx):</source>
        <translation>De (TX antiga):</translation>
    </message>
    <message>
        <source>New rate:</source>
        <translation>Nova cotação:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>DEX v2 order migration</source>
        <translation>DEX v2: migração de ordem</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Par:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Cotação:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Fill policy:</source>
        <translation>Regra de execução:</translation>
    </message>
    <message>
        <source>Min fill value:</source>
        <translation>Valor mín. de execução:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>DEX v2 order creation</source>
        <translation>DEX v2: criação de ordem</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Ordem:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>DEX v2 order removal</source>
        <translation>DEX v2: remoção de ordem</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderUpdateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Ordem:</translation>
    </message>
    <message>
        <source>New value:</source>
        <translation>Novo valor:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>DEX v2 order update</source>
        <translation>DEX v2: atualização de ordem</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseAutoFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Par:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Min rate:</source>
        <translation>Cotação mín.:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Cotação da ordem remanescente:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Taxa de serviço:</translation>
    </message>
    <message>
        <source>DEX v2 auto purchase</source>
        <translation>DEX v2: compra automática</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Ordem:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Par:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Cotação da ordem remanescente:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Taxa de serviço:</translation>
    </message>
    <message>
        <source>DEX v2 purchase</source>
        <translation>DEX v2: compra</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseMultiFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Orders count:</source>
        <translation>Número de ordens:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Par:</translation>
    </message>
    <message>
        <source>Total value:</source>
        <translation>Valor total:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Cotação da ordem remanescente:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Taxa de serviço:</translation>
    </message>
    <message>
        <source>DEX v2 multi-order purchase</source>
        <translation>DEX v2: compra de várias ordens</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeDelegateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificado:</translation>
    </message>
    <message>
        <source>Node address:</source>
        <translation>Endereço do nó:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Stake delegate transaction</source>
        <translation>Transação de delegação de stake</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeInvalidateFormatter</name>
    <message>
        <source>Stake invalidate transaction</source>
        <translation>Transação de invalidação de stake</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeLockFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Time staking:</source>
        <translation>Tempo de staking:</translation>
    </message>
    <message>
        <source>Reinvest:</source>
        <translation>Reinvestir:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Stake lock transaction</source>
        <translation>Transação de bloqueio de stake</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeTakeFormatter</name>
    <message>
        <source>Stake take transaction</source>
        <translation>Transação de retirada de stake</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
</context>
<context>
    <name>ZyrTxVoteFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Index:</source>
        <translation>Índice:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Voting transaction</source>
        <translation>Transação de voto</translation>
    </message>
</context>
<context>
    <name>ZyrTxVotingFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Nome da carteira:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>End. da carteira:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Rede:</translation>
    </message>
    <message>
        <source>Question:</source>
        <translation>Pergunta:</translation>
    </message>
    <message>
        <source>Option:</source>
        <translation>Opção:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Taxa do validador:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>Voting creation transaction</source>
        <translation>Transação de criação de votação</translation>
    </message>
</context>
<context>
    <name>ZyrUnreadableWallets</name>
    <message>
        <source>it was written by a newer version</source>
        <translation>foi gravado por uma versão mais recente</translation>
    </message>
    <message>
        <source>it is not a wallet file</source>
        <translation>não é um arquivo de carteira</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>o arquivo está danificado</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>o arquivo não pode ser aberto</translation>
    </message>
    <message>
        <source>its name must end in .vwallet</source>
        <translation>o nome precisa terminar em .vwallet</translation>
    </message>
    <message>
        <source>its name is another wallet&apos;s name written another way (letter case, composed letters): rename one of them</source>
        <translation>o seu nome é o nome de outra carteira escrito de outra forma (maiúsculas, letras compostas): renomeie uma delas</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>o arquivo não pode ser lido</translation>
    </message>
    <message>
        <source>Wallet file %1 is there but cannot be read: %2.</source>
        <translation>O arquivo de carteira %1 existe, mas não pode ser lido: %2.</translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationBottomSheet</name>
    <message>
        <source>Action required</source>
        <translation>Ação necessária</translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationPopupContent</name>
    <message>
        <source>Details</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <source>Technical</source>
        <translation>Técnico</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>No details available</source>
        <translation>Nenhum detalhe disponível</translation>
    </message>
    <message>
        <source>JSON copied</source>
        <translation>JSON copiado</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Copiar %1</translation>
    </message>
    <message>
        <source>Copy the JSON</source>
        <translation>Copiar o JSON</translation>
    </message>
</context>
<context>
    <name>ZyrVPNOrdersController</name>
    <message>
        <source>The VPN orders address is not set</source>
        <translation>O endereço das ordens de VPN não está definido</translation>
    </message>
    <message>
        <source>The VPN orders address is not an http or https address</source>
        <translation>O endereço das ordens de VPN não é um endereço http ou https</translation>
    </message>
    <message>
        <source>The VPN orders reply is larger than 1 MiB</source>
        <translation>A resposta das ordens de VPN é maior que 1 MiB</translation>
    </message>
    <message>
        <source>The VPN orders service did not answer within 15 s</source>
        <translation>O serviço de ordens de VPN não respondeu em 15 s</translation>
    </message>
    <message>
        <source>The VPN orders request failed</source>
        <translation>A solicitação das ordens de VPN falhou</translation>
    </message>
</context>
<context>
    <name>ZyrVPNServiceTab</name>
    <message>
        <source>Create your first VPN order</source>
        <translation>Crie sua primeira ordem de VPN</translation>
    </message>
    <message>
        <source>New VPN order</source>
        <translation>Nova ordem de VPN</translation>
    </message>
    <message>
        <source>Location </source>
        <translation>Localização </translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>Node Addr</source>
        <translation>End. do nó</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preço</translation>
    </message>
</context>
<context>
    <name>ZyrVpnClientScreen</name>
    <message>
        <source>Time connected:</source>
        <translation>Tempo conectado:</translation>
    </message>
    <message>
        <source>Connection established</source>
        <translation>Conexão estabelecida</translation>
    </message>
    <message>
        <source>IP requested</source>
        <translation>IP solicitado</translation>
    </message>
    <message>
        <source>Virtual network interface</source>
        <translation>Interface de rede virtual</translation>
    </message>
    <message>
        <source>Download speed</source>
        <translation>Velocidade de download</translation>
    </message>
    <message>
        <source>Upload speed</source>
        <translation>Velocidade de upload</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Baixado</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Packets received</source>
        <translation>Pacotes recebidos</translation>
    </message>
    <message>
        <source>Packets sent</source>
        <translation>Pacotes enviados</translation>
    </message>
    <message>
        <source>Current usage</source>
        <translation>Uso atual</translation>
    </message>
    <message>
        <source>Escrow payment</source>
        <translation>Pagamento em custódia</translation>
    </message>
    <message>
        <source>Escrow spent</source>
        <translation>Custódia gasta</translation>
    </message>
    <message>
        <source>Escrow left</source>
        <translation>Custódia restante</translation>
    </message>
    <message>
        <source>Summary spent</source>
        <translation>Total gasto</translation>
    </message>
    <message>
        <source>Summary left</source>
        <translation>Total restante</translation>
    </message>
    <message>
        <source>Top up</source>
        <translation>Recarregar</translation>
    </message>
    <message>
        <source>Refund</source>
        <translation>Reembolso</translation>
    </message>
    <message>
        <source>VPN orders</source>
        <translation>Ordens de VPN</translation>
    </message>
</context>
<context>
    <name>ZyrVpnClientTopPanel</name>
    <message>
        <source>Connected to:</source>
        <translation>Conectado a:</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
</context>
<context>
    <name>ZyrWalletControlPopups</name>
    <message>
        <source>Wallet controls</source>
        <translation>Controle de carteiras</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Ações</translation>
    </message>
    <message>
        <source>Create new wallet</source>
        <translation>Criar nova carteira</translation>
    </message>
    <message>
        <source>Create a new wallet</source>
        <translation>Criar nova carteira</translation>
    </message>
    <message>
        <source>Restore wallet</source>
        <translation>Restaurar carteira</translation>
    </message>
    <message>
        <source>Restore wallet from seed phrase or backup file</source>
        <translation>Restaurar carteira pela frase-semente ou arquivo de backup</translation>
    </message>
    <message>
        <source>Import wallet</source>
        <translation>Importar carteira</translation>
    </message>
    <message>
        <source>Import existing .vwallet file</source>
        <translation>Importar arquivo .vwallet existente</translation>
    </message>
    <message>
        <source>Export wallet</source>
        <translation>Exportar carteira</translation>
    </message>
    <message>
        <source>Export wallet to .vwallet file</source>
        <translation>Exportar carteira para arquivo .vwallet</translation>
    </message>
    <message>
        <source>Manage wallets</source>
        <translation>Gerenciar carteiras</translation>
    </message>
    <message>
        <source>Open wallet manager</source>
        <translation>Abrir gerenciador de carteiras</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Agenda de endereços</translation>
    </message>
    <message>
        <source>Named recipient addresses</source>
        <translation>Endereços de destinatários com nome</translation>
    </message>
    <message>
        <source>Import Wallet</source>
        <translation>Importar carteira</translation>
    </message>
    <message>
        <source>Wallet files (*.vwallet)</source>
        <translation>Arquivos de carteira (*.vwallet)</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Erro de importação</translation>
    </message>
    <message>
        <source>Wallets list</source>
        <translation>Lista de carteiras</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Carteiras</translation>
    </message>
    <message>
        <source>Outdated signature!</source>
        <translation>Assinatura desatualizada!</translation>
    </message>
    <message>
        <source>Imported from node</source>
        <translation>Importada do nó</translation>
    </message>
    <message>
        <source>Node wallet cannot be modified</source>
        <translation>A carteira do nó não pode ser modificada</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Desbloquear carteira</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Desativar carteira</translation>
    </message>
    <message>
        <source>You must unlock the wallet before you can delete it.</source>
        <translation>Você deve desbloquear a carteira antes de excluí-la.</translation>
    </message>
    <message>
        <source>Delete wallet</source>
        <translation>Excluir carteira</translation>
    </message>
    <message>
        <source>Export Wallet</source>
        <translation>Exportar carteira</translation>
    </message>
    <message>
        <source>Select wallet to export</source>
        <translation>Selecione a carteira para exportar</translation>
    </message>
    <message>
        <source>Node wallet</source>
        <translation>Carteira do nó</translation>
    </message>
    <message>
        <source>Imported wallet</source>
        <translation>Carteira importada</translation>
    </message>
    <message>
        <source>App wallet</source>
        <translation>Carteira do app</translation>
    </message>
    <message>
        <source>Wallet is locked</source>
        <translation>A carteira está bloqueada</translation>
    </message>
    <message>
        <source>Wallet is unlocked</source>
        <translation>A carteira está desbloqueada</translation>
    </message>
    <message>
        <source>Node wallet cannot be exported</source>
        <translation>A carteira do nó não pode ser exportada</translation>
    </message>
    <message>
        <source>Are you sure you would like to delete this wallet?</source>
        <translation>Tem certeza de que deseja excluir esta carteira?</translation>
    </message>
    <message>
        <source>When the Wallet is restarted, this wallet will be re-ported from the vorteline node.</source>
        <translation>Quando o aplicativo for reiniciado, esta carteira será importada novamente do nó vorteline.</translation>
    </message>
    <message>
        <source>I am sure that I want to delete this wallet</source>
        <translation>Tenho certeza de que quero excluir esta carteira</translation>
    </message>
    <message>
        <source>Export error</source>
        <translation>Erro de exportação</translation>
    </message>
    <message>
        <source>Wallet exported to %1</source>
        <translation>Carteira exportada para %1</translation>
    </message>
    <message>
        <source>The node cannot be reached: creating and restoring a wallet wait for it.</source>
        <translation>O nó não está acessível: criar e restaurar uma carteira esperam por ele.</translation>
    </message>
    <message>
        <source>Delete the wallet %1</source>
        <translation>Excluir a carteira %1</translation>
    </message>
    <message>
        <source>Shows how to move the wallet %1 to a current signature</source>
        <translation>Mostra como passar a carteira %1 para uma assinatura atual</translation>
    </message>
</context>
<context>
    <name>ZyrWalletNames</name>
    <message>
        <source>The name %1 looks like the name of the wallet %2 (their letters look alike), so the two could be taken for one another. The existing wallet was kept; choose another name.</source>
        <translation>O nome %1 parece o nome da carteira %2 (as letras parecem iguais), pelo que poderiam ser confundidas. A carteira existente foi mantida; escolha outro nome.</translation>
    </message>
    <message>
        <source>The name %1 holds a character that cannot be seen or that turns the direction of the text (U+%2), so it would look like another name. Choose another name.</source>
        <translation>O nome %1 contém um carácter que não se vê ou que muda a direção do texto (U+%2), pelo que pareceria outro nome. Escolha outro nome.</translation>
    </message>
</context>
<context>
    <name>ZyrWalletOutdatedChecker</name>
    <message>
        <source>Wallets with outdated signatures</source>
        <translation>Carteiras com assinaturas desatualizadas</translation>
    </message>
    <message>
        <source>Our service is performing a security upgrade. Your current wallet uses an outdated signature type. Please, to avoid issues, create a new wallet and transfer your funds.</source>
        <translation>Nosso serviço está realizando uma atualização de segurança. Sua carteira atual usa um tipo de assinatura desatualizado. Para evitar problemas, crie uma nova carteira e transfira seus fundos.</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPage</name>
    <message>
        <source>You don’t have any wallets. Create a new wallet or import an existing one.</source>
        <translation>Você não tem nenhuma carteira. Crie uma nova carteira ou importe uma existente.</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Começar</translation>
    </message>
    <message>
        <source>Wallet protected</source>
        <translation>Carteira protegida</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Desbloquear carteira</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Agenda de endereços</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokens</translation>
    </message>
    <message>
        <source>Shared funds</source>
        <translation>Fundos compartilhados</translation>
    </message>
    <message>
        <source> address: </source>
        <translation> – endereço: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>Wallet loading...</source>
        <translation>Carregando carteira...</translation>
    </message>
    <message>
        <source>Last Actions loading...</source>
        <translation>Carregando últimas ações...</translation>
    </message>
    <message>
        <source>Data loading...</source>
        <translation>Carregando dados...</translation>
    </message>
    <message>
        <source>There are no tokens yet</source>
        <translation>Ainda não há tokens</translation>
    </message>
    <message>
        <source>Show less tokens</source>
        <translation>Mostrar menos tokens</translation>
    </message>
    <message>
        <source>Show all tokens</source>
        <translation>Mostrar todos os tokens</translation>
    </message>
    <message>
        <source>Last actions</source>
        <translation>Últimas ações</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Saldo</translation>
    </message>
    <message>
        <source>Wallet address</source>
        <translation>Endereço da carteira</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Receber</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Configurações da carteira</translation>
    </message>
    <message>
        <source>Show QR code</source>
        <translation>Mostrar código QR</translation>
    </message>
    <message>
        <source>The wallet is locked: unlock it to send tokens.</source>
        <translation>A carteira está bloqueada: desbloqueie-a para enviar tokens.</translation>
    </message>
    <message>
        <source>Not confirmed since %1</source>
        <translation>Não confirmado desde %1</translation>
    </message>
    <message>
        <source>Not confirmed by the node</source>
        <translation>Não confirmado pelo nó</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Copiar o endereço em %1</translation>
    </message>
    <message>
        <source>Show the %1 address as a QR code</source>
        <translation>Mostrar o endereço em %1 como código QR</translation>
    </message>
    <message>
        <source>A view of the current wallet</source>
        <translation>Uma vista da carteira atual</translation>
    </message>
    <message>
        <source>Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.</source>
        <translation>Offline: nenhum nó responde. Verifique se o nó está em execução e, em Configurações, o modo e o endereço do nó; Enviar e Web3 aguardam por ele.</translation>
    </message>
    <message>
        <source>The network shown</source>
        <translation>A rede mostrada</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPopup</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPopups</name>
    <message>
        <source>Unlock wallet</source>
        <translation>Desbloquear carteira</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Desbloquear</translation>
    </message>
    <message>
        <source>The wallet&apos;s activation has expired. </source>
        <translation>A ativação da carteira expirou. </translation>
    </message>
    <message>
        <source>Enter the password of the wallet %1</source>
        <translation>Informe a senha da carteira %1</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Senha</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 hora</translation>
    </message>
    <message>
        <source>8 hours</source>
        <translation>8 horas</translation>
    </message>
    <message>
        <source>24 hours</source>
        <translation>24 horas</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Desativar carteira</translation>
    </message>
    <message>
        <source>Deactivate</source>
        <translation>Desativar</translation>
    </message>
    <message>
        <source>Lock the wallet %1? Its password will be needed to use it again.</source>
        <translation>Bloquear a carteira %1? A senha será necessária para usá-la novamente.</translation>
    </message>
    <message>
        <source>Create password for this wallet</source>
        <translation>Criar senha para esta carteira</translation>
    </message>
    <message>
        <source>Create password</source>
        <translation>Criar senha</translation>
    </message>
    <message>
        <source>The wallet %1 has no password. Protect it with one?</source>
        <translation>A carteira %1 não tem senha. Deseja protegê-la com uma?</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Criar</translation>
    </message>
    <message>
        <source>Password (Confirmation)</source>
        <translation>Senha (confirmação)</translation>
    </message>
    <message>
        <source>Wallet password must contain at least 4 characters</source>
        <translation>A senha da carteira deve ter pelo menos 4 caracteres</translation>
    </message>
    <message>
        <source>You entered two different passwords. Please try again.</source>
        <translation>Você digitou duas senhas diferentes. Tente novamente.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Wrong password. Check it and try again.</source>
        <translation>Senha incorreta. Verifique-a e tente novamente.</translation>
    </message>
    <message>
        <source>The wallet could not be unlocked: %1</source>
        <translation>Não foi possível desbloquear a carteira: %1</translation>
    </message>
    <message>
        <source>Unlocking...</source>
        <translation>Desbloqueando...</translation>
    </message>
    <message>
        <source>Password created</source>
        <translation>Palavra-passe criada</translation>
    </message>
    <message>
        <source>The password could not be created.</source>
        <translation>Não foi possível criar a palavra-passe.</translation>
    </message>
    <message>
        <source>Unlock for</source>
        <translation>Desbloquear por</translation>
    </message>
</context>
<context>
    <name>ZyrWalletSettingsSheet</name>
    <message>
        <source>Wallet settings</source>
        <translation>Configurações da carteira</translation>
    </message>
    <message>
        <source>Node wallet cannot be modified</source>
        <translation>A carteira do nó não pode ser modificada</translation>
    </message>
    <message>
        <source>The wallet has no password.</source>
        <translation>A carteira não tem palavra-passe.</translation>
    </message>
    <message>
        <source>Wallet is locked</source>
        <translation>A carteira está bloqueada</translation>
    </message>
    <message>
        <source>Wallet is unlocked</source>
        <translation>A carteira está desbloqueada</translation>
    </message>
    <message>
        <source>Set password</source>
        <translation>Definir senha</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Desbloquear carteira</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Desativar carteira</translation>
    </message>
    <message>
        <source>Export wallet</source>
        <translation>Exportar carteira</translation>
    </message>
    <message>
        <source>Delete wallet</source>
        <translation>Excluir carteira</translation>
    </message>
    <message>
        <source>You must unlock the wallet before you can delete it.</source>
        <translation>Você deve desbloquear a carteira antes de excluí-la.</translation>
    </message>
    <message>
        <source>Manage wallets</source>
        <translation>Gerenciar carteiras</translation>
    </message>
    <message>
        <source>Add a wallet</source>
        <translation>Adicionar carteira</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Agenda de endereços</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Carteira</translation>
    </message>
</context>
<context>
    <name>ZyrWalletStartSheet</name>
    <message>
        <source>Add a wallet</source>
        <translation>Adicionar carteira</translation>
    </message>
    <message>
        <source>Create a new wallet</source>
        <translation>Criar nova carteira</translation>
    </message>
    <message>
        <source>Restore a wallet</source>
        <translation>Restaurar carteira</translation>
    </message>
    <message>
        <source>Import a wallet file</source>
        <translation>Importar arquivo de carteira</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Import Wallet</source>
        <translation>Importar carteira</translation>
    </message>
    <message>
        <source>Wallet files (*.vwallet)</source>
        <translation>Arquivos de carteira (*.vwallet)</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Erro de importação</translation>
    </message>
</context>
<context>
    <name>ZyrWalletTab</name>
    <message>
        <source>Wallet:</source>
        <translation>Carteira:</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Carteiras</translation>
    </message>
    <message>
        <source>Set password</source>
        <translation>Definir senha</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Desbloquear</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Bloquear</translation>
    </message>
    <message>
        <source>Create password for this wallet</source>
        <translation>Criar senha para esta carteira</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Desbloquear carteira</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Desativar carteira</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Configurações da carteira</translation>
    </message>
    <message>
        <source>Web3</source>
        <translation>Web3</translation>
    </message>
    <message>
        <source>Web3 Connect</source>
        <translation>Conexão Web3</translation>
    </message>
    <message numerus="yes">
        <source>Web3: %n active session(s)</source>
        <translation>
            <numerusform>Web3: %n sessão ativa</numerusform>
            <numerusform>Web3: %n sessões ativas</numerusform>
        </translation>
    </message>
    <message>
        <source>Web3: Ready</source>
        <translation>Web3: pronto</translation>
    </message>
    <message>
        <source>Web3: Connect to dApp</source>
        <translation>Web3: conectar ao dApp</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Send tokens to one or multiple recipients</source>
        <translation>Enviar tokens para um ou vários destinatários</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokens</translation>
    </message>
    <message>
        <source>Shared funds</source>
        <translation>Fundos compartilhados</translation>
    </message>
    <message>
        <source>You don’t have any wallets. Create a new wallet or import an existing one.</source>
        <translation>Você não tem nenhuma carteira. Crie uma nova carteira ou importe uma existente.</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Começar</translation>
    </message>
    <message>
        <source>Connecting to a node...</source>
        <translation>Conectando a um nó...</translation>
    </message>
    <message>
        <source>Wallet data loading...</source>
        <translation>Carregando dados da carteira...</translation>
    </message>
    <message>
        <source>Creating wallet...</source>
        <translation>Criando carteira...</translation>
    </message>
    <message>
        <source>Wallets loading...</source>
        <translation>Carregando carteiras...</translation>
    </message>
    <message>
        <source>Wallet address: </source>
        <translation>Endereço da carteira: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Endereço copiado</translation>
    </message>
    <message>
        <source>Show QR code</source>
        <translation>Mostrar código QR</translation>
    </message>
    <message>
        <source>full balance:</source>
        <translation>saldo total:</translation>
    </message>
    <message>
        <source>available balance:</source>
        <translation>saldo disponível:</translation>
    </message>
    <message>
        <source>Last actions</source>
        <translation>Últimas ações</translation>
    </message>
    <message>
        <source>Restore a wallet: follow the steps on the right.</source>
        <translation>Restaurar uma carteira: siga os passos à direita.</translation>
    </message>
    <message>
        <source>New wallet: follow the steps on the right.</source>
        <translation>Nova carteira: siga os passos à direita.</translation>
    </message>
    <message>
        <source>The wallet is locked: unlock it to send tokens.</source>
        <translation>A carteira está bloqueada: desbloqueie-a para enviar tokens.</translation>
    </message>
    <message>
        <source>Not confirmed since %1</source>
        <translation>Não confirmado desde %1</translation>
    </message>
    <message>
        <source>Not confirmed by the node</source>
        <translation>Não confirmado pelo nó</translation>
    </message>
    <message>
        <source>Refresh balances</source>
        <translation>Atualizar saldos</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Copiar o endereço em %1</translation>
    </message>
    <message>
        <source>Show the %1 address as a QR code</source>
        <translation>Mostrar o endereço em %1 como código QR</translation>
    </message>
    <message>
        <source>Current wallet</source>
        <translation>Carteira atual</translation>
    </message>
    <message>
        <source>No address on this network: the wallet does not know the network&apos;s identifier, so it can show balances only.</source>
        <translation>Sem endereço nesta rede: a carteira não conhece o identificador da rede e só pode mostrar saldos.</translation>
    </message>
    <message>
        <source>Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.</source>
        <translation>Offline: nenhum nó responde. Verifique se o nó está em execução e, em Configurações, o modo e o endereço do nó; Enviar e Web3 aguardam por ele.</translation>
    </message>
    <message>
        <source>A view of the current wallet</source>
        <translation>Uma vista da carteira atual</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3ErrorPopup</name>
    <message>
        <source>Web3 Start Failed</source>
        <translation>Falha ao iniciar o Web3</translation>
    </message>
    <message>
        <source>The port on which the Web3 API server is running is occupied. If you have Vorteline Dashboard running, please turn it off.</source>
        <translation>A porta em que o servidor da API Web3 é executado está ocupada. Se o Vorteline Dashboard estiver em execução, feche-o.</translation>
    </message>
    <message>
        <source>Don&apos;t show again</source>
        <translation>Não mostrar novamente</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3SessionDelegate</name>
    <message>
        <source>Local connection</source>
        <translation>Conexão local</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Abrir no navegador</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Session Details</source>
        <translation>Detalhes da sessão</translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation>Protocolo:</translation>
    </message>
    <message>
        <source>Session ID:</source>
        <translation>ID da sessão:</translation>
    </message>
    <message>
        <source>Allowed Methods:</source>
        <translation>Métodos permitidos:</translation>
    </message>
    <message>
        <source>All methods allowed</source>
        <translation>Todos os métodos permitidos</translation>
    </message>
    <message>
        <source>No methods specified</source>
        <translation>Nenhum método especificado</translation>
    </message>
    <message>
        <source>Hide the session&apos;s details</source>
        <translation>Ocultar os detalhes da sessão</translation>
    </message>
    <message>
        <source>Show the session&apos;s details</source>
        <translation>Mostrar os detalhes da sessão</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3SessionsPanel</name>
    <message>
        <source>Connected dApps</source>
        <translation>dApps conectados</translation>
    </message>
    <message numerus="yes">
        <source>Web3: %n active session(s)</source>
        <translation>
            <numerusform>Web3: %n sessão ativa</numerusform>
            <numerusform>Web3: %n sessões ativas</numerusform>
        </translation>
    </message>
    <message>
        <source>Web3: Ready</source>
        <translation>Web3: pronto</translation>
    </message>
    <message>
        <source>Web3: Disconnected</source>
        <translation>Web3: desconectado</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <source>Waiting for dApp response</source>
        <translation>Aguardando resposta do dApp</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Nenhuma sessão ativa</translation>
    </message>
    <message>
        <source>Web3 Links</source>
        <translation>Links Web3</translation>
    </message>
    <message>
        <source>No connected sites yet</source>
        <translation>Nenhum site conectado ainda</translation>
    </message>
    <message>
        <source>Remove site</source>
        <translation>Remover site</translation>
    </message>
    <message>
        <source>Disconnect Session?</source>
        <translation>Desconectar sessão?</translation>
    </message>
    <message>
        <source>Disconnect from</source>
        <translation>Desconectar de</translation>
    </message>
    <message>
        <source>this dApp</source>
        <translation>este dApp</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>The WalletConnect relay cannot be reached now. Check the Internet connection and try again.</source>
        <translation>O relay do WalletConnect não pode ser alcançado agora. Verifique a conexão com a Internet e tente novamente.</translation>
    </message>
    <message>
        <source>The pairing did not succeed: %1</source>
        <translation>O pareamento não foi concluído: %1</translation>
    </message>
    <message>
        <source>The pairing did not succeed. Copy a new link from the dApp and try again.</source>
        <translation>O pareamento não foi concluído. Copie um novo link do dApp e tente novamente.</translation>
    </message>
    <message>
        <source>older entry: name only</source>
        <translation>entrada antiga: só o nome</translation>
    </message>
    <message>
        <source>Allow %1</source>
        <translation>Permitir %1</translation>
    </message>
    <message>
        <source>Remove the site %1</source>
        <translation>Remover o site %1</translation>
    </message>
    <message>
        <source>WalletConnect link</source>
        <translation>Link do WalletConnect</translation>
    </message>
</context>
<context>
    <name>ZyrWebServerController</name>
    <message>
        <source>The port %1 of the Web3 API is held by another program.</source>
        <translation>A porta %1 da API Web3 está ocupada por outro programa.</translation>
    </message>
    <message>
        <source>The port %1 of the Web3 API is held by another program of your own user.</source>
        <translation>A porta %1 da API Web3 está ocupada por outro programa do seu próprio usuário.</translation>
    </message>
    <message>
        <source>The port %1 of the Web3 API is held by a program of another user, &quot;%2&quot;: the wallet does not serve dApps until that program lets it go.</source>
        <translation>A porta %1 da API Web3 está ocupada por um programa de outro usuário, &quot;%2&quot;: a carteira não atende dApps até que esse programa a libere.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Vorteline Wallet</source>
        <translation>Vorteline Wallet</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Carregando...</translation>
    </message>
</context>
</TS>
