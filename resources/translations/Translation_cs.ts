<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs">
<context>
    <name>AllNodesBlock</name>
    <message>
        <source>Available nodes </source>
        <translation>Dostupné uzly </translation>
    </message>
</context>
<context>
    <name>CertificateInfoItem</name>
    <message>
        <source>Date of creation</source>
        <translation>Datum vytvoření</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Doména</translation>
    </message>
    <message>
        <source>Expiration date</source>
        <translation>Datum vypršení</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organizace</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Celé jméno</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Typ podpisu</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Název</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Soukromí</translation>
    </message>
    <message>
        <source>Ownership</source>
        <translation>Vlastnictví</translation>
    </message>
    <message>
        <source>Public key</source>
        <translation>Veřejný klíč</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>Metadata</translation>
    </message>
    <message>
        <source>Info about certificate</source>
        <translation>Informace o certifikátu</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Zkopírováno</translation>
    </message>
</context>
<context>
    <name>CreateCertificateItem</name>
    <message>
        <source>Domain</source>
        <translation>Doména</translation>
    </message>
    <message>
        <source>Expiration date (DD.MM.YYYY)</source>
        <translation>Datum vypršení (DD.MM.RRRR)</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organizace</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Celé jméno</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Recovery certificate</source>
        <translation>Obnovení certifikátu</translation>
    </message>
    <message>
        <source>Create certificate</source>
        <translation>Vytvořit certifikát</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Povinné</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Název</translation>
    </message>
    <message>
        <source>Certificate storage location</source>
        <translation>Umístění úložiště certifikátu</translation>
    </message>
    <message>
        <source>Wallet - the ownership rights of the created certificate</source>
        <translation>Peněženka – vlastnická práva k vytvořenému certifikátu</translation>
    </message>
    <message>
        <source>belong to the Vortelne Wallet application.</source>
        <translation>patří aplikaci Vorteline Wallet.</translation>
    </message>
    <message>
        <source>Node - the ownership rights of the created certificate</source>
        <translation>Uzel – vlastnická práva k vytvořenému certifikátu</translation>
    </message>
    <message>
        <source>belong to node</source>
        <translation>patří uzlu</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Peněženka</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Uzel</translation>
    </message>
    <message>
        <source>Using the seed phrase</source>
        <translation>Pomocí seed fráze</translation>
    </message>
    <message>
        <source>Generation</source>
        <translation>Generování</translation>
    </message>
    <message>
        <source>Generation with seed</source>
        <translation>Generování ze seed fráze</translation>
    </message>
    <message>
        <source>Recovery method</source>
        <translation>Způsob obnovení</translation>
    </message>
    <message>
        <source>24 words</source>
        <translation>24 slov</translation>
    </message>
    <message>
        <source>12 words</source>
        <translation>12 slov</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Volitelné</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>Obnovení</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Vytvořit</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>CreateFinishedItem</name>
    <message>
        <source>Done</source>
        <translation>Hotovo</translation>
    </message>
</context>
<context>
    <name>CreateOrder</name>
    <message>
        <source>Order not found</source>
        <translation>Příkaz nenalezen</translation>
    </message>
    <message>
        <source>Order loaded</source>
        <translation>Příkaz načten</translation>
    </message>
    <message>
        <source>Maximum available: </source>
        <translation>Maximum k dispozici: </translation>
    </message>
    <message>
        <source>AoN policy: You must buy the entire order (</source>
        <translation>Pravidlo AoN: Musíte koupit celý příkaz (</translation>
    </message>
    <message>
        <source>Minimum required: </source>
        <translation>Požadované minimum: </translation>
    </message>
    <message>
        <source>No wallet selected</source>
        <translation>Není vybrána žádná peněženka</translation>
    </message>
    <message>
        <source>Select token pair</source>
        <translation>Vyberte pár tokenů</translation>
    </message>
    <message>
        <source>Node is not installed</source>
        <translation>Uzel není nainstalován</translation>
    </message>
    <message>
        <source>Node services are disabled</source>
        <translation>Služby uzlu jsou vypnuté</translation>
    </message>
    <message>
        <source>Node is not connected</source>
        <translation>Uzel není připojen</translation>
    </message>
    <message>
        <source>Network is offline</source>
        <translation>Síť je offline</translation>
    </message>
    <message>
        <source>Network is syncing</source>
        <translation>Síť se synchronizuje</translation>
    </message>
    <message>
        <source>Enter pay amount</source>
        <translation>Zadejte placené množství</translation>
    </message>
    <message>
        <source>Enter receive amount</source>
        <translation>Zadejte přijímané množství</translation>
    </message>
    <message>
        <source>Insufficient balance</source>
        <translation>Nedostatečný zůstatek</translation>
    </message>
    <message>
        <source>Insufficient %1 balance to pay commission</source>
        <translation>Nedostatečný zůstatek %1 na zaplacení poplatku</translation>
    </message>
    <message>
        <source>Enter order hash</source>
        <translation>Zadejte hash příkazu</translation>
    </message>
    <message>
        <source>Load order first</source>
        <translation>Nejprve načtěte příkaz</translation>
    </message>
    <message>
        <source>Amount exceeds available in order</source>
        <translation>Množství přesahuje dostupné množství v příkazu</translation>
    </message>
    <message>
        <source>Min fill value cannot exceed receive amount</source>
        <translation>Min. hodnota plnění nesmí přesáhnout přijímané množství</translation>
    </message>
    <message>
        <source>Percentage must be between 0 and 100</source>
        <translation>Procento musí být mezi 0 a 100</translation>
    </message>
    <message>
        <source>Failed to get preliminary market execution data</source>
        <translation>Nepodařilo se získat předběžné údaje o tržním provedení</translation>
    </message>
    <message>
        <source>Order removed</source>
        <translation>Příkaz odstraněn</translation>
    </message>
    <message>
        <source>Order updated</source>
        <translation>Příkaz aktualizován</translation>
    </message>
    <message>
        <source>All orders cancelled</source>
        <translation>Všechny příkazy zrušeny</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Koupit</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MAX</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Tržní</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limitní</translation>
    </message>
    <message>
        <source>By hash</source>
        <translation>Podle hashe</translation>
    </message>
    <message>
        <source>Type or paste order hash</source>
        <translation>Zadejte nebo vložte hash příkazu</translation>
    </message>
    <message>
        <source>Find order</source>
        <translation>Najít příkaz</translation>
    </message>
    <message>
        <source>Available to buy</source>
        <translation>K dispozici ke koupi</translation>
    </message>
    <message>
        <source>Fill policy</source>
        <translation>Režim plnění</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>from origin</source>
        <translation>z původního</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Libovolný</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Prodat</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Zůstatek: </translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Kurz</translation>
    </message>
    <message>
        <source>Price per %1</source>
        <translation>Cena za %1</translation>
    </message>
    <message>
        <source>Set to market</source>
        <translation>Podle trhu</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Pokročilé</translation>
    </message>
    <message>
        <source>AON (All or Nothing)</source>
        <translation>AON (vše, nebo nic)</translation>
    </message>
    <message>
        <source>Min Amount</source>
        <translation>Min. množství</translation>
    </message>
    <message>
        <source>Min Percent</source>
        <translation>Min. procento</translation>
    </message>
    <message>
        <source>Min % from Origin</source>
        <translation>Min. % z původního</translation>
    </message>
    <message>
        <source>Min Value</source>
        <translation>Min. hodnota</translation>
    </message>
    <message>
        <source>Min %</source>
        <translation>Min. %</translation>
    </message>
    <message>
        <source>Leftover</source>
        <translation>Zbytek</translation>
    </message>
    <message>
        <source>Creates an order for the remaining amount if there are no suitable orders in the book during execution</source>
        <translation>Pokud při provádění nejsou v knize vhodné příkazy, vytvoří příkaz na zbývající množství</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Rate cap</source>
        <translation>Strop kurzu</translation>
    </message>
    <message>
        <source>Limits order selection by rate, excluding any orders that exceed the specified value.</source>
        <translation>Omezuje výběr příkazů podle kurzu a vylučuje všechny příkazy, které přesahují zadanou hodnotu.</translation>
    </message>
    <message>
        <source>Max rate</source>
        <translation>Max. kurz</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Celkem</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Vytvořit příkaz</translation>
    </message>
    <message>
        <source>Buy %1</source>
        <translation>Koupit %1</translation>
    </message>
    <message>
        <source>Create new order</source>
        <translation>Vytvořit nový příkaz</translation>
    </message>
    <message>
        <source>Name of order</source>
        <translation>Název příkazu</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>hodin</translation>
    </message>
    <message>
        <source>days</source>
        <translation>dní</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>sekund</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Cena</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Vytvořit</translation>
    </message>
    <message>
        <source>This is a preliminary estimate based on the last market trade. Click &quot;%1&quot; below to get detailed execution data.</source>
        <translation>Toto je předběžný odhad podle posledního obchodu na trhu. Podrobné údaje o provedení získáte kliknutím na „%1“ níže.</translation>
    </message>
    <message>
        <source>Insufficient %1 balance to pay service fee</source>
        <translation>Nedostatečný zůstatek %1 na poplatek za službu</translation>
    </message>
    <message>
        <source>MIN</source>
        <translation>MIN</translation>
    </message>
    <message>
        <source>Expiration</source>
        <translation>Platnost</translation>
    </message>
    <message>
        <source>GTC (Good Till Cancel)</source>
        <translation>GTC (do zrušení)</translation>
    </message>
    <message>
        <source>Tokens amount</source>
        <translation>Množství tokenů</translation>
    </message>
    <message>
        <source>Network Fee</source>
        <translation>Poplatek sítě</translation>
    </message>
    <message>
        <source>Service Fee</source>
        <translation>Poplatek za službu</translation>
    </message>
    <message>
        <source>Validator Fee</source>
        <translation>Poplatek validátora</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Částka je příliš velká</translation>
    </message>
</context>
<context>
    <name>CreateSharedFundsBottomScreen</name>
    <message>
        <source>New shared fund</source>
        <translation>Nový sdílený fond</translation>
    </message>
</context>
<context>
    <name>DefaultSharedFundsRightPanel</name>
    <message>
        <source>Actions</source>
        <translation>Akce</translation>
    </message>
    <message>
        <source>Create shared fund</source>
        <translation>Vytvořit sdílený fond</translation>
    </message>
</context>
<context>
    <name>DetailsSharedFundsBottomScreen</name>
    <message>
        <source>Shared funds details</source>
        <translation>Podrobnosti sdíleného fondu</translation>
    </message>
</context>
<context>
    <name>DetailsSharedFundsRightPanel</name>
    <message>
        <source>Shared funds details</source>
        <translation>Podrobnosti sdíleného fondu</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>DexConfirmPopup</name>
    <message>
        <source>Insufficient %1 balance to pay commission</source>
        <translation>Nedostatečný zůstatek %1 na zaplacení poplatku</translation>
    </message>
    <message>
        <source>Cancel All
Queued!</source>
        <translation>Zrušení všech
ve frontě!</translation>
    </message>
    <message>
        <source>Migration
Queued!</source>
        <translation>Migrace
ve frontě!</translation>
    </message>
    <message>
        <source>Migration
Completed!</source>
        <translation>Migrace
dokončena!</translation>
    </message>
    <message>
        <source>Cancel
Queued!</source>
        <translation>Zrušení
ve frontě!</translation>
    </message>
    <message>
        <source>Limit order</source>
        <translation>Limitní příkaz</translation>
    </message>
    <message>
        <source>Order confirm</source>
        <translation>Potvrzení příkazu</translation>
    </message>
    <message>
        <source>Buy by hash</source>
        <translation>Koupit podle hashe</translation>
    </message>
    <message>
        <source>Cancel order</source>
        <translation>Zrušit příkaz</translation>
    </message>
    <message>
        <source>Cancel legacy order</source>
        <translation>Zrušit starší příkaz</translation>
    </message>
    <message>
        <source>Cancel All Orders</source>
        <translation>Zrušit všechny příkazy</translation>
    </message>
    <message>
        <source>Migration</source>
        <translation>Migrace</translation>
    </message>
    <message>
        <source>Limit Order</source>
        <translation>Limitní příkaz</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Tržní</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Koupit</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Prodat</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Příkaz</translation>
    </message>
    <message>
        <source>By Hash</source>
        <translation>Podle hashe</translation>
    </message>
    <message>
        <source>Orders to Cancel</source>
        <translation>Příkazy ke zrušení</translation>
    </message>
    <message>
        <source>Migration Order</source>
        <translation>Migrační příkaz</translation>
    </message>
    <message>
        <source>Order to Cancel</source>
        <translation>Příkaz ke zrušení</translation>
    </message>
    <message>
        <source>Rate per %1</source>
        <translation>Kurz za %1</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>Zaplatit</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Přijmout</translation>
    </message>
    <message>
        <source>Dry-run precheck</source>
        <translation>Zkušební předkontrola</translation>
    </message>
    <message>
        <source>Orders: %1</source>
        <translation>Příkazy: %1</translation>
    </message>
    <message>
        <source>Rate range</source>
        <translation>Rozsah kurzu</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Fill Policy</source>
        <translation>Režim plnění</translation>
    </message>
    <message>
        <source>All or Nothing</source>
        <translation>Vše, nebo nic</translation>
    </message>
    <message>
        <source>Min Amount: %1</source>
        <translation>Min. množství: %1</translation>
    </message>
    <message>
        <source>Min Percent: %1%</source>
        <translation>Min. procento: %1%</translation>
    </message>
    <message>
        <source>Min from Origin: %1%</source>
        <translation>Min. z původního: %1%</translation>
    </message>
    <message>
        <source>Leftover</source>
        <translation>Zbytek</translation>
    </message>
    <message>
        <source>Max execution rate</source>
        <translation>Max. kurz provedení</translation>
    </message>
    <message>
        <source>Availability</source>
        <translation>Dostupnost</translation>
    </message>
    <message>
        <source>Number of orders</source>
        <translation>Počet příkazů</translation>
    </message>
    <message numerus="yes">
        <source>%n orders</source>
        <translation>
            <numerusform>%n příkaz</numerusform>
            <numerusform>%n příkazy</numerusform>
            <numerusform>%n příkazů</numerusform>
        </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Pár</translation>
    </message>
    <message>
        <source>New Rate</source>
        <translation>Nový kurz</translation>
    </message>
    <message>
        <source>Total fee</source>
        <translation>Celkový poplatek</translation>
    </message>
    <message>
        <source>This action cannot be undone. The order will be permanently removed from the order book.</source>
        <translation>Tuto akci nelze vrátit zpět. Příkaz bude trvale odstraněn z knihy příkazů.</translation>
    </message>
    <message>
        <source>This action cannot be undone. The legacy order will be permanently cancelled and your tokens will be returned.</source>
        <translation>Tuto akci nelze vrátit zpět. Starší příkaz bude trvale zrušen a vaše tokeny budou vráceny.</translation>
    </message>
    <message>
        <source>This action cannot be undone. All orders will be permanently removed from the order book.</source>
        <translation>Tuto akci nelze vrátit zpět. Všechny příkazy budou trvale odstraněny z knihy příkazů.</translation>
    </message>
    <message>
        <source>If matches exist your order will be instantly executed.
Your order will be migrated to the new DEX system. The order parameters will be preserved.</source>
        <translation>Pokud existují shody, váš příkaz bude okamžitě proveden.
Váš příkaz bude převeden do nového systému DEX. Parametry příkazu zůstanou zachovány.</translation>
    </message>
    <message>
        <source>Real execution values are calculated using current matching orders from dry-run</source>
        <translation>Skutečné hodnoty provedení se počítají z aktuálních odpovídajících příkazů zkušebního běhu</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zpět</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>Zrušit příkaz</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>Zrušit vše</translation>
    </message>
    <message>
        <source>Migrate</source>
        <translation>Převést</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Potvrdit</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash zkopírován</translation>
    </message>
    <message>
        <source>If there are no matching orders on the market, a new order will be created at the specified rate</source>
        <translation>Pokud na trhu nejsou vhodné objednávky, vytvoří se nová objednávka za zadaný kurz</translation>
    </message>
    <message>
        <source>Only orders with rate greater than or equal to this value will be used during execution</source>
        <translation>Při provedení budou použity jen objednávky s kurzem větším nebo rovným této hodnotě</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <source>Network Fee</source>
        <translation>Poplatek sítě</translation>
    </message>
    <message>
        <source>Service Fee</source>
        <translation>Poplatek za službu</translation>
    </message>
    <message>
        <source>Validator Fee</source>
        <translation>Poplatek validátora</translation>
    </message>
</context>
<context>
    <name>DexDonePopup</name>
    <message>
        <source>Order Created</source>
        <translation>Příkaz vytvořen</translation>
    </message>
    <message>
        <source>Trade Executed</source>
        <translation>Obchod proveden</translation>
    </message>
    <message>
        <source>Order Cancelled</source>
        <translation>Příkaz zrušen</translation>
    </message>
    <message>
        <source>Orders Cancelled</source>
        <translation>Příkazy zrušeny</translation>
    </message>
    <message>
        <source>Order Migrated</source>
        <translation>Příkaz převeden</translation>
    </message>
    <message>
        <source>Order Creation
Queued!</source>
        <translation>Vytvoření příkazu
ve frontě!</translation>
    </message>
    <message>
        <source>Trade
Queued!</source>
        <translation>Obchod
ve frontě!</translation>
    </message>
    <message>
        <source>Cancellation
Queued!</source>
        <translation>Zrušení
ve frontě!</translation>
    </message>
    <message>
        <source>Cancelled All
Queued!</source>
        <translation>Zrušení všech
ve frontě!</translation>
    </message>
    <message>
        <source>Migration
Queued!</source>
        <translation>Migrace
ve frontě!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Chyba</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Úspěch</translation>
    </message>
    <message>
        <source>Queued!</source>
        <translation>Ve frontě!</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>Úspěšně!</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hotovo</translation>
    </message>
    <message>
        <source>View trade history</source>
        <translation>Zobrazit historii obchodů</translation>
    </message>
    <message>
        <source>View orders</source>
        <translation>Zobrazit příkazy</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash zkopírován</translation>
    </message>
</context>
<context>
    <name>DexGraph</name>
    <message>
        <source>Candles</source>
        <translation>Svíčky</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Čára</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Snímek</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Celá obrazovka</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otev.</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zav.</translation>
    </message>
    <message>
        <source>Save Chart Screenshot</source>
        <translation>Uložit snímek grafu</translation>
    </message>
    <message>
        <source>PNG Images (*.png)</source>
        <translation>Obrázky PNG (*.png)</translation>
    </message>
    <message>
        <source>Screenshot saved</source>
        <translation>Snímek uložen</translation>
    </message>
    <message>
        <source>Failed to save screenshot</source>
        <translation>Snímek obrazovky se nepodařilo uložit</translation>
    </message>
</context>
<context>
    <name>DexLightweightChart</name>
    <message>
        <source>Chart WebView failed to load</source>
        <translation>WebView grafu se nepodařilo načíst</translation>
    </message>
    <message>
        <source>No data for view</source>
        <translation>Žádná data k zobrazení</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Načítání...</translation>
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
        <translation>Hledat uzel podle MAC adresy</translation>
    </message>
</context>
<context>
    <name>ExchangeBuySellPanel</name>
    <message>
        <source>Error. Enter the amount and the price as numbers</source>
        <translation>Chyba. Zadejte množství a cenu jako čísla</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Zůstatek:</translation>
    </message>
    <message>
        <source>Buy %1</source>
        <translation>Koupit %1</translation>
    </message>
    <message>
        <source>Sell %1</source>
        <translation>Prodat %1</translation>
    </message>
</context>
<context>
    <name>ExchangeChartPanel</name>
    <message>
        <source>Regular mode</source>
        <translation>Běžný režim</translation>
    </message>
    <message>
        <source>Advanced mode</source>
        <translation>Pokročilý režim</translation>
    </message>
    <message>
        <source>Preparing data...</source>
        <translation>Příprava dat...</translation>
    </message>
    <message>
        <source>24h High</source>
        <translation>24h max.</translation>
    </message>
    <message>
        <source>24h Low</source>
        <translation>24h min.</translation>
    </message>
    <message>
        <source>Open: </source>
        <translation>Otevírací: </translation>
    </message>
    <message>
        <source>High: </source>
        <translation>Max.: </translation>
    </message>
    <message>
        <source>Low: </source>
        <translation>Min.: </translation>
    </message>
    <message>
        <source>Close: </source>
        <translation>Uzavírací: </translation>
    </message>
    <message>
        <source>Change: </source>
        <translation>Změna: </translation>
    </message>
</context>
<context>
    <name>ExchangeCreateOrder</name>
    <message>
        <source>Error. Enter the amount and the price as numbers</source>
        <translation>Chyba. Zadejte množství a cenu jako čísla</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Vytvořit příkaz</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Zůstatek:</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Koupit</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Prodat</translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>Prodat </translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>Koupit </translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limitní</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Tržní</translation>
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
        <translation>Vytvořit příkaz</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Moje příkazy</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Příkazy</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderBook</name>
    <message>
        <source>Orders</source>
        <translation>Příkazy</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Cena</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Množství</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Celkem</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderFields</name>
    <message>
        <source>Price</source>
        <translation>Cena</translation>
    </message>
    <message>
        <source>Not</source>
        <translation>Ne</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 den</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 dny</translation>
    </message>
    <message>
        <source>3 days</source>
        <translation>3 dny</translation>
    </message>
    <message>
        <source>Expires in</source>
        <translation>Vyprší za</translation>
    </message>
    <message>
        <source>Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.</source>
        <translation>Upozornění! Pro zrušení stake musíte mít v peněžence, ze které jste stakovali, přesně stejné množství zorb.</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Prodat</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Koupit</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Vytvořit</translation>
    </message>
    <message>
        <source>Amount of %1 for sale</source>
        <translation>Množství %1 na prodej</translation>
    </message>
    <message>
        <source>Amount of %1 to receive</source>
        <translation>Množství %1 k přijetí</translation>
    </message>
    <message>
        <source>Total %1 to receive</source>
        <translation>Celkem %1 k přijetí</translation>
    </message>
    <message>
        <source>Total %1 for sale</source>
        <translation>Celkem %1 na prodej</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Částka je příliš velká</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderResult</name>
    <message>
        <source>Order creation
error!</source>
        <translation>Chyba při vytváření
příkazu!</translation>
    </message>
    <message>
        <source>Placed to queue</source>
        <translation>Zařazeno do fronty</translation>
    </message>
    <message>
        <source>Order created
successfully!</source>
        <translation>Příkaz byl úspěšně
vytvořen!</translation>
    </message>
    <message>
        <source>Click on «Orders» to view
the status of your order</source>
        <translation>Klikněte na «Příkazy» a zobrazte
stav svého příkazu</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hotovo</translation>
    </message>
</context>
<context>
    <name>ExchangeOrders</name>
    <message>
        <source>Orders</source>
        <translation>Příkazy</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Moje příkazy</translation>
    </message>
    <message>
        <source>Order history</source>
        <translation>Historie příkazů</translation>
    </message>
    <message>
        <source>Placed to queue</source>
        <translation>Zařazeno do fronty</translation>
    </message>
    <message>
        <source>Order removed</source>
        <translation>Příkaz odstraněn</translation>
    </message>
    <message>
        <source>Error order remove</source>
        <translation>Chyba při odstranění příkazu</translation>
    </message>
    <message>
        <source>Last update</source>
        <translation>Aktualizováno</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Pár</translation>
    </message>
    <message>
        <source>Amount (</source>
        <translation>Množství (</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Cena</translation>
    </message>
    <message>
        <source>You pay</source>
        <translation>Zaplatíte</translation>
    </message>
    <message>
        <source>Your receive</source>
        <translation>Přijmete</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Množství</translation>
    </message>
    <message>
        <source>Order rate</source>
        <translation>Kurz příkazu</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Vytvořeno</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Vyplněno</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Strana</translation>
    </message>
    <message>
        <source>network</source>
        <translation>síť</translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>Koupit </translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>Prodat </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Koupit</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Prodat</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Obojí</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Období</translation>
    </message>
    <message>
        <source>1 Day</source>
        <translation>1 den</translation>
    </message>
    <message>
        <source>1 Week</source>
        <translation>1 týden</translation>
    </message>
    <message>
        <source>1 Month</source>
        <translation>1 měsíc</translation>
    </message>
    <message>
        <source>3 Month</source>
        <translation>3 měsíce</translation>
    </message>
    <message>
        <source>6 Month</source>
        <translation>6 měsíců</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Celé období</translation>
    </message>
    <message>
        <source>Order details</source>
        <translation>Podrobnosti příkazu</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Síť</translation>
    </message>
    <message>
        <source>Order Hash</source>
        <translation>Hash příkazu</translation>
    </message>
    <message>
        <source>Sell Token</source>
        <translation>Token k prodeji</translation>
    </message>
    <message>
        <source>Buy Token</source>
        <translation>Token k nákupu</translation>
    </message>
    <message>
        <source>Created Unix Time</source>
        <translation>Vytvořeno (Unix čas)</translation>
    </message>
</context>
<context>
    <name>ExchangePairSelector</name>
    <message>
        <source>Search</source>
        <translation>Hledat</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Pár</translation>
    </message>
</context>
<context>
    <name>ExchangeSwapForm</name>
    <message>
        <source>Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.</source>
        <translation>Upozornění! Pro zrušení stake musíte mít v peněžence, ze které jste stakovali, přesně stejné množství zorb.</translation>
    </message>
    <message>
        <source>There are not enough tokens available. Not enough to pay the network usage fee. 
%1
%2</source>
        <translation>Není k dispozici dostatek tokenů. Nestačí na zaplacení poplatku za použití sítě. 
%1
%2</translation>
    </message>
    <message>
        <source>Fee = %1</source>
        <translation>Poplatek = %1</translation>
    </message>
    <message>
        <source>Current value = %1</source>
        <translation>Aktuální hodnota = %1</translation>
    </message>
    <message>
        <source>There are not enough tokens available. Not enough to pay the fee. 
%1
%2</source>
        <translation>Není k dispozici dostatek tokenů. Nestačí na zaplacení poplatku. 
%1
%2</translation>
    </message>
    <message>
        <source>There are not enough tokens available, taking into account all commissions. 
%1
%2</source>
        <translation>Po započtení všech poplatků není k dispozici dostatek tokenů. 
%1
%2</translation>
    </message>
    <message>
        <source>Necessary = %1</source>
        <translation>Potřeba = %1</translation>
    </message>
    <message>
        <source>Available = %1</source>
        <translation>K dispozici = %1</translation>
    </message>
    <message>
        <source>Error. Enter the amount and the rate as numbers</source>
        <translation>Chyba. Zadejte množství a kurz jako čísla</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limitní</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Tržní</translation>
    </message>
    <message>
        <source>You pay</source>
        <translation>Zaplatíte</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Zůstatek:</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MAX</translation>
    </message>
    <message>
        <source>You receive</source>
        <translation>Přijmete</translation>
    </message>
    <message>
        <source>Set to market</source>
        <translation>Podle trhu</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Vytvořit příkaz</translation>
    </message>
    <message>
        <source>Limit price is %1% higher than the market. You will be selling your %2 exceedingly cheap</source>
        <translation>Limitní cena je o %1% vyšší než trh. Své %2 budete prodávat mimořádně levně</translation>
    </message>
    <message>
        <source>Limit price is %1% lower than the market. You will be selling your %2 exceedingly expensive</source>
        <translation>Limitní cena je o %1% nižší než trh. Své %2 budete prodávat mimořádně draze</translation>
    </message>
    <message>
        <source>Pay %1 at rate</source>
        <translation>Zaplatit %1 za kurz</translation>
    </message>
</context>
<context>
    <name>ExchangeTokenList</name>
    <message>
        <source>Select a token</source>
        <translation>Vyberte token</translation>
    </message>
    <message>
        <source>Search by name</source>
        <translation>Hledat podle názvu</translation>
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
        <translation>Peněženka: </translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Peněženky</translation>
    </message>
    <message>
        <source>Token: </source>
        <translation>Token: </translation>
    </message>
    <message>
        <source>None</source>
        <translation>Žádný</translation>
    </message>
    <message>
        <source>Token balance: </source>
        <translation>Zůstatek tokenu: </translation>
    </message>
</context>
<context>
    <name>ExpandableFeeWidget</name>
    <message>
        <source>Low</source>
        <translation>Nízký</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normální</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Vysoký</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Poplatek</translation>
    </message>
</context>
<context>
    <name>FailureWords</name>
    <message>
        <source>Nothing was sent: the wallet does not hold enough for the amount and its fees. Lower the amount or add funds, then try again.</source>
        <translation>Nic nebylo odesláno: peněženka nemá dost prostředků na částku a poplatky. Snižte částku nebo doplňte prostředky a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Nothing was sent: the certificate to sign with could not be read. Check it under Certificates, then try again.</source>
        <translation>Nic nebylo odesláno: certifikát pro podpis nelze načíst. Zkontrolujte jej v části Certifikáty a zkuste to znovu.</translation>
    </message>
    <message>
        <source>The node did not answer in time: the operation may not have gone out. Look at Last actions before you try again.</source>
        <translation>Uzel neodpověděl včas: operace možná nebyla odeslána. Než to zkusíte znovu, podívejte se do Posledních akcí.</translation>
    </message>
    <message>
        <source>The operation did not go out and nothing was sent. Try again; if it fails again, the log says more.</source>
        <translation>Operace nebyla provedena a nic nebylo odesláno. Zkuste to znovu; pokud selže znovu, více řekne protokol.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node refused the operation (&quot;%1&quot;). Check what you entered and try again.</source>
        <translation>Nic nebylo odesláno: uzel operaci odmítl („%1“). Zkontrolujte zadané údaje a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Nothing was sent: the site&apos;s session ended before the transfer went out.</source>
        <translation>Nic nebylo odesláno: relace webu skončila dřív, než převod odešel.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet could not read the node&apos;s network fee address. Check that the node&apos;s network is set up, then try again.</source>
        <translation>Nic nebylo odesláno: peněženka nemohla přečíst adresu síťového poplatku uzlu. Zkontrolujte, že je síť uzlu nastavena, a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet could not read the node&apos;s network fee. Check that the node&apos;s network is set up, then try again.</source>
        <translation>Nic nebylo odesláno: peněženka nemohla přečíst síťový poplatek uzlu. Zkontrolujte, že je síť uzlu nastavena, a zkuste to znovu.</translation>
    </message>
    <message>
        <source>The node had a fault of its own (HTTP %1) and did not take the operation; nothing you entered is wrong. Try again in a few minutes; if it goes on, the node&apos;s operator has to look at it.</source>
        <translation>Uzel má vlastní chybu (HTTP %1) a operaci nepřijal; nic z toho, co jste zadali, není špatně. Zkuste to znovu za pár minut; pokud to přetrvá, musí se na to podívat provozovatel uzlu.</translation>
    </message>
    <message>
        <source>The node lists this transfer neither in its mempool nor in its ledger: it may not have been sent. Check the node, then send it again if it is not in the history.</source>
        <translation>Uzel tento převod nevidí ani ve svém mempoolu, ani ve své účetní knize: možná nebyl odeslán. Zkontrolujte uzel a pokud převod v historii není, odešlete jej znovu.</translation>
    </message>
    <message>
        <source>Nothing was sent: the disk that holds the wallet&apos;s data (%1) is full. Free some space on it, then send again.</source>
        <translation>Nic nebylo odesláno: disk s daty peněženky (%1) je plný. Uvolněte na něm místo a odešlete znovu.</translation>
    </message>
    <message>
        <source>Nothing was sent: the disk that holds the wallet&apos;s data is full. Free some space on it, then send again.</source>
        <translation>Nic nebylo odesláno: disk s daty peněženky je plný. Uvolněte na něm místo a odešlete znovu.</translation>
    </message>
    <message>
        <source>Nothing was sent: the folder that holds the wallet&apos;s data (%1) cannot be written to. Check its permissions or free the disk, then send again.</source>
        <translation>Nic nebylo odesláno: do složky s daty peněženky (%1) nelze zapisovat. Zkontrolujte její oprávnění nebo uvolněte disk a odešlete znovu.</translation>
    </message>
    <message>
        <source>Nothing was sent: the folder that holds the wallet&apos;s data cannot be written to. Check its permissions or free the disk, then send again.</source>
        <translation>Nic nebylo odesláno: do složky s daty peněženky nelze zapisovat. Zkontrolujte její oprávnění nebo uvolněte disk a odešlete znovu.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node does not offer this operation (&quot;%1&quot;); nothing you entered is wrong. Check that the node is set up for it (its version and networks), then try again.</source>
        <translation>Nic nebylo odesláno: uzel tuto operaci nenabízí („%1“); nic z toho, co jste zadali, není chybně. Zkontrolujte, že je uzel pro ni nastaven (jeho verzi a sítě), a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node&apos;s network fee changed to %1 after you approved. Send again to see the new fee and approve it.</source>
        <translation>Nic nebylo odesláno: síťový poplatek uzlu se po vašem schválení změnil na %1. Odešlete znovu, abyste viděli nový poplatek a schválili ho.</translation>
    </message>
    <message>
        <source>Nothing was sent: the recipient&apos;s address is of another network than the tokens. Check the address and the network, then try again.</source>
        <translation>Nic nebylo odesláno: adresa příjemce patří do jiné sítě než tokeny. Zkontrolujte adresu a síť a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet is locked, so its key could not sign. Unlock the wallet with its password, then send again.</source>
        <translation>Nic nebylo odesláno: peněženka je zamčená, takže její klíč nemohl podepsat. Odemkněte peněženku heslem a odešlete znovu.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet stopped the operation before it reached the node (&quot;%1&quot;). Check what you entered and try again.</source>
        <translation>Nic nebylo odesláno: peněženka operaci zastavila dříve, než došla k uzlu („%1“). Zkontrolujte, co jste zadali, a zkuste to znovu.</translation>
    </message>
</context>
<context>
    <name>IUIFormatter</name>
    <message>
        <source>Requested by:</source>
        <translation>Požaduje:</translation>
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
        <translation>Starší DEX</translation>
    </message>
    <message>
        <source>Validator&apos;s fee</source>
        <translation>Poplatek validátoru</translation>
    </message>
</context>
<context>
    <name>MasterNodeTexts</name>
    <message>
        <source>Certificate verification</source>
        <translation>Ověření certifikátu</translation>
    </message>
    <message>
        <source>Creating and verification a certificate</source>
        <translation>Vytváření a ověření certifikátu</translation>
    </message>
    <message>
        <source>Configuring the node</source>
        <translation>Konfigurace uzlu</translation>
    </message>
    <message>
        <source>Rebooting the node</source>
        <translation>Restartování uzlu</translation>
    </message>
    <message>
        <source>Publishing your node</source>
        <translation>Zveřejňování vašeho uzlu</translation>
    </message>
    <message>
        <source>Locking tokens</source>
        <translation>Uzamykání tokenů</translation>
    </message>
    <message>
        <source>Requesting to become a master node</source>
        <translation>Žádost o status masternode</translation>
    </message>
    <message>
        <source>Creating an order for the validator fee</source>
        <translation>Vytváření příkazu na poplatek validátoru</translation>
    </message>
    <message>
        <source>Deleting an order</source>
        <translation>Odstraňování příkazu</translation>
    </message>
    <message>
        <source>Returning the configuration settings</source>
        <translation>Obnovování nastavení konfigurace</translation>
    </message>
    <message>
        <source>Return of m-tokens</source>
        <translation>Vrácení m-tokenů</translation>
    </message>
    <message>
        <source>Deleting a node</source>
        <translation>Odstraňování uzlu</translation>
    </message>
    <message>
        <source>Stopping the node</source>
        <translation>Zastavování uzlu</translation>
    </message>
    <message>
        <source>Launching the node</source>
        <translation>Spouštění uzlu</translation>
    </message>
    <message>
        <source>There is no certificate name or signature.</source>
        <translation>Chybí název nebo podpis certifikátu.</translation>
    </message>
    <message>
        <source>An empty value was specified for freezing m-tokens.</source>
        <translation>Pro zmrazení m-tokenů byla zadána prázdná hodnota.</translation>
    </message>
    <message>
        <source>Other problems. Contact customer support.</source>
        <translation>Jiné problémy. Kontaktujte zákaznickou podporu.</translation>
    </message>
    <message>
        <source>No stake delegate hash found in the mempool.</source>
        <translation>V mempoolu nebyl nalezen hash delegace stake.</translation>
    </message>
    <message>
        <source>No stake delegate hash found in the queue.</source>
        <translation>Ve frontě nebyl nalezen hash delegace stake.</translation>
    </message>
    <message>
        <source>There are node configuration problems.</source>
        <translation>Vyskytly se problémy s konfigurací uzlu.</translation>
    </message>
    <message>
        <source>The transaction may have failed.</source>
        <translation>Transakce možná selhala.</translation>
    </message>
    <message>
        <source>The value of the desired commission was not found.</source>
        <translation>Hodnota požadovaného poplatku nebyla nalezena.</translation>
    </message>
    <message>
        <source>The transaction was not created.</source>
        <translation>Transakce nebyla vytvořena.</translation>
    </message>
    <message>
        <source>There was a problem with the detention of tokens, we need to make another attempt.</source>
        <translation>Při blokaci tokenů nastal problém, je nutný další pokus.</translation>
    </message>
    <message>
        <source>The commission payment order has not been created.</source>
        <translation>Příkaz k úhradě poplatku nebyl vytvořen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t create a certificate.</source>
        <translation>Certifikát se nepodařilo vytvořit.</translation>
    </message>
    <message>
        <source>The public key of the certificate was not found.</source>
        <translation>Veřejný klíč certifikátu nebyl nalezen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t copy the file.</source>
        <translation>Soubor se nepodařilo zkopírovat.</translation>
    </message>
    <message>
        <source>Other problems.</source>
        <translation>Jiné problémy.</translation>
    </message>
    <message>
        <source>The list of nodes has not been received.</source>
        <translation>Seznam uzlů nebyl přijat.</translation>
    </message>
    <message>
        <source>I couldn&apos;t add a node.</source>
        <translation>Uzel se nepodařilo přidat.</translation>
    </message>
    <message>
        <source>There was a problem with the return of tokens.</source>
        <translation>Při vracení tokenů nastal problém.</translation>
    </message>
    <message>
        <source>No stake invalidate hash found in the mempool.</source>
        <translation>V mempoolu nebyl nalezen hash zneplatnění stake.</translation>
    </message>
    <message>
        <source>Problems with stopping the node.</source>
        <translation>Problémy se zastavením uzlu.</translation>
    </message>
    <message>
        <source>There is a problem with launching the node. You may not have confirmed the launch.</source>
        <translation>Při spouštění uzlu nastal problém. Možná jste spuštění nepotvrdili.</translation>
    </message>
    <message>
        <source>The previous master node has not been registered yet.</source>
        <translation>Předchozí masternode ještě nebyl zaregistrován.</translation>
    </message>
    <message>
        <source>The certificate name is not specified correctly</source>
        <translation>Název certifikátu není zadán správně</translation>
    </message>
    <message>
        <source>There is no path to the certificate.</source>
        <translation>Chybí cesta k certifikátu.</translation>
    </message>
    <message>
        <source>The wallet name is not specified.</source>
        <translation>Název peněženky není zadán.</translation>
    </message>
    <message>
        <source>This wallet name was not found in the list of wallets.</source>
        <translation>Tento název peněženky nebyl v seznamu peněženek nalezen.</translation>
    </message>
    <message>
        <source>You need to unlock your wallet.</source>
        <translation>Musíte odemknout peněženku.</translation>
    </message>
    <message>
        <source>The wallet must belong to the node.</source>
        <translation>Peněženka musí patřit uzlu.</translation>
    </message>
    <message>
        <source>At least 100000 $%1 ready for staking or at least 100 %2 (received for prior stakes in total of at least 100000 $%1)</source>
        <translation>Alespoň 100000 $%1 připravených ke stakingu nebo alespoň 100 %2 (získaných za předchozí stake v celkové výši alespoň 100000 $%1)</translation>
    </message>
    <message>
        <source>At least 10000 $%1 ready for staking or at least 10 %2 (received for prior stakes in total of at least 10000 $%1)</source>
        <translation>Alespoň 10000 $%1 připravených ke stakingu nebo alespoň 10 %2 (získaných za předchozí stake v celkové výši alespoň 10000 $%1)</translation>
    </message>
    <message>
        <source>The specified value is less than the minimum required.</source>
        <translation>Zadaná hodnota je nižší než požadované minimum.</translation>
    </message>
    <message>
        <source>The balance is less than the stake you entered.</source>
        <translation>Zůstatek je nižší než zadaný vklad.</translation>
    </message>
    <message>
        <source>Your node is not in the network&apos;s node list yet. Retry in a few minutes, or cancel the registration.</source>
        <translation>Váš uzel zatím není v seznamu uzlů sítě. Zkuste to znovu za několik minut, nebo registraci zrušte.</translation>
    </message>
    <message>
        <source>The wallet could not read the node&apos;s state.</source>
        <translation>Peněženka nemohla zjistit stav uzlu.</translation>
    </message>
    <message>
        <source>The node&apos;s configuration could not be written.</source>
        <translation>Konfiguraci uzlu se nepodařilo zapsat.</translation>
    </message>
    <message>
        <source>The stake amount cannot be read.</source>
        <translation>Výši vkladu nelze přečíst.</translation>
    </message>
    <message>
        <source>The stake to return was not found in the registration.</source>
        <translation>Vklad k vrácení nebyl v registraci nalezen.</translation>
    </message>
    <message>
        <source>The stake transaction was not confirmed in time. Retry to keep following it.</source>
        <translation>Transakce vkladu nebyla včas potvrzena. Zkuste to znovu a sledujte ji dál.</translation>
    </message>
    <message>
        <source>The node&apos;s configuration can only be changed for the node on this computer, in local node mode.</source>
        <translation>Konfiguraci lze změnit jen u uzlu na tomto počítači, v místním režimu uzlu.</translation>
    </message>
    <message>
        <source>The node did not answer in time.</source>
        <translation>Uzel neodpověděl včas.</translation>
    </message>
    <message>
        <source>The network has not accepted your node as a master node yet. Retry to keep waiting, or cancel the registration.</source>
        <translation>Síť zatím váš uzel nepřijala jako masternode. Zkuste to znovu a čekejte dál, nebo registraci zrušte.</translation>
    </message>
    <message>
        <source>The node&apos;s record could not be removed from the network&apos;s node list.</source>
        <translation>Záznam uzlu se nepodařilo odebrat ze seznamu uzlů sítě.</translation>
    </message>
    <message>
        <source>The stake transaction was rejected.</source>
        <translation>Transakce vkladu byla odmítnuta.</translation>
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
        <translation>Offline — nepřipojeno k síti</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Spouští se</translation>
    </message>
    <message>
        <source>Preparing to connect</source>
        <translation>Příprava připojení</translation>
    </message>
    <message>
        <source>Connecting to other nodes</source>
        <translation>Připojování k dalším uzlům</translation>
    </message>
    <message>
        <source>Connected to other nodes</source>
        <translation>Připojeno k dalším uzlům</translation>
    </message>
    <message>
        <source>Asking for a network address</source>
        <translation>Žádost o síťovou adresu</translation>
    </message>
    <message>
        <source>Catching up with the network</source>
        <translation>Dohánění sítě</translation>
    </message>
    <message>
        <source>Not known: the node did not say</source>
        <translation>Neznámý: uzel jej neuvedl</translation>
    </message>
    <message>
        <source>Not known (the node says &quot;%1&quot;)</source>
        <translation>Neznámý (uzel uvádí „%1“)</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Go online</source>
        <translation>Připojit k síti</translation>
    </message>
    <message>
        <source>Go offline</source>
        <translation>Odpojit od sítě</translation>
    </message>
</context>
<context>
    <name>NewSharedFundsRightPanel</name>
    <message>
        <source>New shared funds</source>
        <translation>Nové sdílené fondy</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>OrderBook</name>
    <message>
        <source>Order book</source>
        <translation>Kniha příkazů</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Vše</translation>
    </message>
    <message>
        <source>Bids</source>
        <translation>Nákupy</translation>
    </message>
    <message>
        <source>Asks</source>
        <translation>Prodeje</translation>
    </message>
    <message>
        <source>Buy %1%</source>
        <translation>Nákup %1%</translation>
    </message>
    <message>
        <source>Sell %1%</source>
        <translation>Prodej %1%</translation>
    </message>
    <message>
        <source>Price(%1)</source>
        <translation>Cena(%1)</translation>
    </message>
    <message>
        <source>Amount(%1)</source>
        <translation>Množství(%1)</translation>
    </message>
    <message>
        <source>Total(%1)</source>
        <translation>Celkem(%1)</translation>
    </message>
    <message>
        <source>No orders available</source>
        <translation>Žádné objednávky</translation>
    </message>
</context>
<context>
    <name>OrderDetailsPopup</name>
    <message>
        <source>Order Created</source>
        <translation>Příkaz vytvořen</translation>
    </message>
    <message>
        <source>Order Closed</source>
        <translation>Příkaz uzavřen</translation>
    </message>
    <message>
        <source>Order Updated</source>
        <translation>Příkaz aktualizován</translation>
    </message>
    <message>
        <source>Market Fill</source>
        <translation>Tržní vyplnění</translation>
    </message>
    <message>
        <source>Partial Fill</source>
        <translation>Částečné vyplnění</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Událost</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash zkopírován</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Koupit</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Prodat</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Ve frontě</translation>
    </message>
    <message>
        <source>Initial Amount</source>
        <translation>Počáteční množství</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Množství</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Přijmout</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Zbývá</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Kurz</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>Operace</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Vyplněno</translation>
    </message>
    <message>
        <source>Remaining: %1 %2</source>
        <translation>Zbývá: %1 %2</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Zrušeno</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otevřeno</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Dokončeno</translation>
    </message>
    <message>
        <source>No transactions found</source>
        <translation>Nenalezeny žádné transakce</translation>
    </message>
    <message>
        <source>Final Amount</source>
        <translation>Konečné množství</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
</context>
<context>
    <name>OrderForm</name>
    <message>
        <source>Please select network.</source>
        <translation>Vyberte síť.</translation>
    </message>
    <message>
        <source>Please input price.</source>
        <translation>Zadejte cenu.</translation>
    </message>
    <message>
        <source>Please input amount units.</source>
        <translation>Zadejte počet jednotek.</translation>
    </message>
    <message>
        <source>Please input node address in selected network: </source>
        <translation>Zadejte adresu uzlu ve vybrané síti: </translation>
    </message>
    <message>
        <source>Please select certifiacte.</source>
        <translation>Vyberte certifikát.</translation>
    </message>
    <message>
        <source>Please input region.</source>
        <translation>Zadejte region.</translation>
    </message>
    <message>
        <source>Please select continent.</source>
        <translation>Vyberte kontinent.</translation>
    </message>
    <message>
        <source>Please input fee value.</source>
        <translation>Zadejte výši poplatku.</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Síť</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Směr</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Cena</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Umístění</translation>
    </message>
    <message>
        <source>Node address</source>
        <translation>Adresa uzlu</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Pár</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Množství</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stav</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Vyplněno</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Kurz</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Vytvořeno</translation>
    </message>
    <message>
        <source>Order Type</source>
        <translation>Typ příkazu</translation>
    </message>
    <message>
        <source>Date copied</source>
        <translation>Datum zkopírováno</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash zkopírován</translation>
    </message>
    <message>
        <source>Amount copied</source>
        <translation>Množství zkopírováno</translation>
    </message>
    <message>
        <source>Buy Token</source>
        <translation>Token k nákupu</translation>
    </message>
    <message>
        <source>Sell Token</source>
        <translation>Token k prodeji</translation>
    </message>
    <message>
        <source>Rate copied</source>
        <translation>Kurz zkopírován</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Verze</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Jednotky</translation>
    </message>
    <message>
        <source>Price copied</source>
        <translation>Cena zkopírována</translation>
    </message>
    <message>
        <source>Price Token</source>
        <translation>Token ceny</translation>
    </message>
    <message>
        <source>Price Unit</source>
        <translation>Jednotka ceny</translation>
    </message>
    <message>
        <source>Node Location</source>
        <translation>Umístění uzlu</translation>
    </message>
    <message>
        <source>Location copied</source>
        <translation>Umístění zkopírováno</translation>
    </message>
    <message>
        <source>Node Address</source>
        <translation>Adresa uzlu</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
</context>
<context>
    <name>OrdersTabs</name>
    <message>
        <source>No orders</source>
        <translation>Žádné příkazy</translation>
    </message>
    <message>
        <source>No trades</source>
        <translation>Žádné obchody</translation>
    </message>
    <message>
        <source>No active orders</source>
        <translation>Žádné aktivní příkazy</translation>
    </message>
    <message>
        <source>No order history</source>
        <translation>Žádná historie příkazů</translation>
    </message>
    <message>
        <source>No migration orders</source>
        <translation>Žádné příkazy k migraci</translation>
    </message>
    <message>
        <source>Min </source>
        <translation>Min. </translation>
    </message>
    <message>
        <source>% from origin</source>
        <translation>% z původního</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Libovolný</translation>
    </message>
    <message>
        <source>Creating</source>
        <translation>Vytváření</translation>
    </message>
    <message>
        <source>Removing</source>
        <translation>Odstraňování</translation>
    </message>
    <message>
        <source>Migrating</source>
        <translation>Převádění</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Čeká</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash zkopírován</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Dokončeno</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Zrušeno</translation>
    </message>
    <message>
        <source>Partial</source>
        <translation>Částečně</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktivní</translation>
    </message>
    <message>
        <source>All orders</source>
        <translation>Všechny příkazy</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Moje příkazy</translation>
    </message>
    <message>
        <source>Trade history</source>
        <translation>Historie obchodů</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Koupit</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Prodat</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Obojí</translation>
    </message>
    <message>
        <source>Cancel all orders</source>
        <translation>Zrušit všechny příkazy</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historie</translation>
    </message>
    <message>
        <source>Migration</source>
        <translation>Migrace</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Pár</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>Zaplatit</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>K dispozici</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Přijmout</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Kurz</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stav</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Akce</translation>
    </message>
    <message>
        <source>in queue</source>
        <translation>ve frontě</translation>
    </message>
    <message>
        <source>in mempool</source>
        <translation>v mempoolu</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Ve frontě</translation>
    </message>
    <message>
        <source>Mempool</source>
        <translation>Mempool</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>Nákup</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>This is my order</source>
        <translation>Toto je můj příkaz</translation>
    </message>
    <message>
        <source>Operation performed on another device. Insufficient data.</source>
        <translation>Operace byla provedena na jiném zařízení. Nedostatek údajů.</translation>
    </message>
    <message>
        <source>Migrate</source>
        <translation>Převést</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Podrobnosti</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otevřeno</translation>
    </message>
    <message>
        <source>Fill policy</source>
        <translation>Režim plnění</translation>
    </message>
    <message>
        <source>VLScan</source>
        <translation>VLScan</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
</context>
<context>
    <name>PendingWindrawalsSharedFundsRightPanel</name>
    <message>
        <source>Pending withdrawals</source>
        <translation>Čekající výběry</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>PendingWithdrawalsSharedFundsBottomScreen</name>
    <message>
        <source>Pending Withdrawals</source>
        <translation>Čekající výběry</translation>
    </message>
</context>
<context>
    <name>PopupBatchTransaction</name>
    <message>
        <source>Invalid recipient address</source>
        <translation>Neplatná adresa příjemce</translation>
    </message>
    <message>
        <source>Enter an amount greater than zero</source>
        <translation>Zadejte částku větší než nula</translation>
    </message>
    <message>
        <source>Not enough funds to pay the fee</source>
        <translation>Nedostatek prostředků na zaplacení poplatku</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Poplatek nenalezen</translation>
    </message>
    <message>
        <source>No funds of this token</source>
        <translation>Žádné prostředky v tomto tokenu</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Odeslat</translation>
    </message>
    <message>
        <source>Balance: %1 %2</source>
        <translation>Zůstatek: %1 %2</translation>
    </message>
    <message>
        <source>Recipient address</source>
        <translation>Adresa příjemce</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Množství</translation>
    </message>
    <message>
        <source>Add recipient</source>
        <translation>Přidat příjemce</translation>
    </message>
    <message>
        <source>Network fee: </source>
        <translation>Síťový poplatek: </translation>
    </message>
    <message>
        <source>Validator fee: </source>
        <translation>Poplatek validátoru: </translation>
    </message>
    <message>
        <source>Transfer queued</source>
        <translation>Převod ve frontě</translation>
    </message>
    <message>
        <source>Transfer sent</source>
        <translation>Převod odeslán</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Síť</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Recipient %1</source>
        <translation>Příjemce %1</translation>
    </message>
    <message>
        <source>Remove recipient %1</source>
        <translation>Odebrat příjemce %1</translation>
    </message>
    <message>
        <source>The amounts add up to more than any balance can hold.</source>
        <translation>Součet částek je vyšší, než může pojmout jakýkoli zůstatek.</translation>
    </message>
    <message>
        <source>Not enough %1 to pay the fee: the fee is %2 %1, the balance is %3 %1.</source>
        <translation>Nedostatek %1 na zaplacení poplatku: poplatek je %2 %1, zůstatek je %3 %1.</translation>
    </message>
    <message>
        <source>Not enough %1: the transfer and its fee need %2 %1, the balance is %3 %1.</source>
        <translation>Nedostatek %1: převod s poplatkem potřebuje %2 %1, zůstatek je %3 %1.</translation>
    </message>
    <message>
        <source>Not enough %1: the transfer needs %2 %1, the balance is %3 %1.</source>
        <translation>Nedostatek %1: převod potřebuje %2 %1, zůstatek je %3 %1.</translation>
    </message>
    <message>
        <source>The wallet holds no tokens on %1: choose another network, or receive tokens on this one first.</source>
        <translation>Peněženka nemá v síti %1 žádné tokeny: zvolte jinou síť, nebo do této nejprve tokeny přijměte.</translation>
    </message>
    <message>
        <source>This address is of %1, not %2</source>
        <translation>Tato adresa patří do sítě %1, ne %2</translation>
    </message>
</context>
<context>
    <name>PopupInfoPanel</name>
    <message>
        <source>System information</source>
        <translation>Informace o systému</translation>
    </message>
    <message>
        <source>MAC address: </source>
        <translation>MAC adresa: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>Zatížení CPU: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Využití paměti: </translation>
    </message>
    <message>
        <source>System uptime: </source>
        <translation>Doba běhu systému: </translation>
    </message>
    <message>
        <source>Wallet uptime: </source>
        <translation>Doba běhu peněženky: </translation>
    </message>
    <message>
        <source>Memory: </source>
        <translation>Paměť: </translation>
    </message>
    <message>
        <source>Memory free: </source>
        <translation>Volná paměť: </translation>
    </message>
    <message>
        <source>Node version: </source>
        <translation>Verze uzlu: </translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Doba běhu uzlu: </translation>
    </message>
    <message>
        <source>Node status: </source>
        <translation>Stav uzlu: </translation>
    </message>
    <message>
        <source>Node RSS: </source>
        <translation>RSS uzlu: </translation>
    </message>
    <message>
        <source>Log size: </source>
        <translation>Velikost logu: </translation>
    </message>
    <message>
        <source>DB size: </source>
        <translation>Velikost DB: </translation>
    </message>
    <message>
        <source>Chain size: </source>
        <translation>Velikost řetězce: </translation>
    </message>
</context>
<context>
    <name>PopupRefillSharedFundsTransaction</name>
    <message>
        <source>Refill shared funds</source>
        <translation>Doplnit sdílený fond</translation>
    </message>
</context>
<context>
    <name>PopupWithdrawalSharedFundsTransaction</name>
    <message>
        <source>Request withdrawal</source>
        <translation>Požádat o výběr</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Warning</source>
        <translation>Upozornění</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; is already running.</source>
        <translation>Aplikace &apos;%1&apos; již běží.</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: %2.</source>
        <translation>Aplikaci &apos;%1&apos; nelze spustit: %2.</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: the path of its data folder is too long for this system (%2).</source>
        <translation>Aplikaci &apos;%1&apos; nelze spustit: cesta k její složce dat je pro tento systém příliš dlouhá (%2).</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: its single-instance lock %2 cannot be opened (%3).</source>
        <translation>Aplikaci &apos;%1&apos; nelze spustit: její zámek jediné instance %2 nelze otevřít (%3).</translation>
    </message>
</context>
<context>
    <name>QueuedWriteProcessor</name>
    <message>
        <source>Wallet data is not available</source>
        <translation>Data peněženky nejsou k dispozici</translation>
    </message>
    <message>
        <source>Network is empty</source>
        <translation>Síť není zadána</translation>
    </message>
    <message>
        <source>Network %1 not found</source>
        <translation>Síť %1 nebyla nalezena</translation>
    </message>
    <message>
        <source>Wallet address is empty</source>
        <translation>Adresa peněženky není zadána</translation>
    </message>
    <message>
        <source>Wallet address not found</source>
        <translation>Adresa peněženky nebyla nalezena</translation>
    </message>
    <message>
        <source>Wallet not found for address</source>
        <translation>Peněženka s touto adresou nebyla nalezena</translation>
    </message>
    <message>
        <source>Wallet %1 not found</source>
        <translation>Peněženka %1 nebyla nalezena</translation>
    </message>
    <message>
        <source>Address %1 does not belong to wallet %2</source>
        <translation>Adresa %1 nepatří peněžence %2</translation>
    </message>
    <message>
        <source>Access to wallet %1 is not allowed</source>
        <translation>Přístup k peněžence %1 není povolen</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Poplatek nenalezen</translation>
    </message>
    <message>
        <source>Transaction cancelled</source>
        <translation>Transakce zrušena</translation>
    </message>
    <message>
        <source>You cancelled the transaction</source>
        <translation>Transakci jste zrušili</translation>
    </message>
    <message>
        <source>The node&apos;s network fee changed from %1 to %2 %3 after the form read it. Nothing is signed yet: check the new fee, then confirm again.</source>
        <translation>Síťový poplatek uzlu se změnil z %1 na %2 %3 poté, co jej formulář načetl. Zatím nic není podepsáno: zkontrolujte nový poplatek a potvrďte znovu.</translation>
    </message>
    <message>
        <source>The wallet %1 is locked: its key cannot sign. Unlock it with its password (Wallet, then Unlock) and this approval can be confirmed.</source>
        <translation>Peněženka %1 je zamčená: její klíč nemůže podepisovat. Odemkněte ji heslem (Peněženka, pak Odemknout) a toto schválení bude možné potvrdit.</translation>
    </message>
    <message>
        <source>The wallet %1 is locked: its key cannot sign. Unlock it with its password (Wallet, then Unlock), then ask again.</source>
        <translation>Peněženka %1 je zamčená: její klíč nemůže podepisovat. Odemkněte ji heslem (Peněženka, pak Odemknout) a požádejte znovu.</translation>
    </message>
</context>
<context>
    <name>RefillBottomScreen</name>
    <message>
        <source>Refill shared funds</source>
        <translation>Doplnit sdílený fond</translation>
    </message>
</context>
<context>
    <name>RightStackView</name>
    <message>
        <source>Top up</source>
        <translation>Dobít</translation>
    </message>
    <message>
        <source>Refund</source>
        <translation>Vrácení</translation>
    </message>
    <message>
        <source>Receipts</source>
        <translation>Potvrzení</translation>
    </message>
</context>
<context>
    <name>SharedFundsActionsContent</name>
    <message>
        <source>Tag: </source>
        <translation>Štítek: </translation>
    </message>
    <message>
        <source>Shared fund actions</source>
        <translation>Akce sdíleného fondu</translation>
    </message>
    <message>
        <source>Refill</source>
        <translation>Doplnit</translation>
    </message>
    <message>
        <source>Request withdrawal</source>
        <translation>Požádat o výběr</translation>
    </message>
    <message>
        <source>Pending withdrawals </source>
        <translation>Čekající výběry </translation>
    </message>
    <message>
        <source>Verificators </source>
        <translation>Ověřovatelé </translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Podrobnosti</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>SharedFundsCreateForm</name>
    <message>
        <source>Tag</source>
        <translation>Štítek</translation>
    </message>
    <message>
        <source>Input the shared fund tag</source>
        <translation>Zadejte štítek sdíleného fondu</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Síť</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Peněženka</translation>
    </message>
    <message>
        <source>Add funds</source>
        <translation>Přidat prostředky</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Zůstatek: </translation>
    </message>
    <message>
        <source>Verificators</source>
        <translation>Ověřovatelé</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>Add me as verificator</source>
        <translation>Přidat mě jako ověřovatele</translation>
    </message>
    <message>
        <source>Add wallet address</source>
        <translation>Přidat adresu peněženky</translation>
    </message>
    <message>
        <source>Add another address</source>
        <translation>Přidat další adresu</translation>
    </message>
    <message>
        <source>Signature threshold</source>
        <translation>Práh podpisů</translation>
    </message>
    <message>
        <source>Minimum required signatures</source>
        <translation>Minimální počet podpisů</translation>
    </message>
    <message>
        <source>Create shared fund</source>
        <translation>Vytvořit sdílený fond</translation>
    </message>
    <message>
        <source>Copy the address of verificator %1</source>
        <translation>Kopírovat adresu ověřovatele %1</translation>
    </message>
    <message>
        <source>Remove verificator %1</source>
        <translation>Odebrat ověřovatele %1</translation>
    </message>
</context>
<context>
    <name>SharedFundsDetailsContent</name>
    <message>
        <source>Address</source>
        <translation>Adresa</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Síť</translation>
    </message>
    <message>
        <source>Tx Hash</source>
        <translation>Hash TX</translation>
    </message>
    <message>
        <source>Tx Hash Final</source>
        <translation>Konečný hash TX</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Štítek</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Zůstatek</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Creator Address</source>
        <translation>Adresa tvůrce</translation>
    </message>
    <message>
        <source>Signature Treshhold</source>
        <translation>Práh podpisů</translation>
    </message>
    <message>
        <source>Verificators</source>
        <translation>Ověřovatelé</translation>
    </message>
    <message>
        <source>Waiting Operations Count</source>
        <translation>Počet čekajících operací</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>Waiting Operations Hashes</source>
        <translation>Hashe čekajících operací</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash zkopírován</translation>
    </message>
    <message>
        <source>Owner Addresses</source>
        <translation>Adresy vlastníků</translation>
    </message>
    <message>
        <source>Copy info</source>
        <translation>Kopírovat údaje</translation>
    </message>
    <message>
        <source>Details copied</source>
        <translation>Údaje zkopírovány</translation>
    </message>
</context>
<context>
    <name>SharedFundsDoneContent</name>
    <message>
        <source>Done</source>
        <translation>Hotovo</translation>
    </message>
</context>
<context>
    <name>SharedFundsList</name>
    <message>
        <source>Wallet address: </source>
        <translation>Adresa peněženky: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>Štítek:</translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>Adresa: </translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Zůstatek:</translation>
    </message>
    <message>
        <source>Verificators:</source>
        <translation>Ověřovatelé:</translation>
    </message>
    <message>
        <source>Signature threshold:</source>
        <translation>Práh podpisů:</translation>
    </message>
</context>
<context>
    <name>SharedFundsLogic</name>
    <message>
        <source>&lt;tag is empty&gt;</source>
        <translation>&lt;štítek je prázdný&gt;</translation>
    </message>
    <message>
        <source>Invalid wallet address</source>
        <translation>Neplatná adresa peněženky</translation>
    </message>
    <message>
        <source>Tag is required</source>
        <translation>Štítek je povinný</translation>
    </message>
    <message>
        <source>Network must be selected</source>
        <translation>Je nutné vybrat síť</translation>
    </message>
    <message>
        <source>Wallet must be selected</source>
        <translation>Je nutné vybrat peněženku</translation>
    </message>
    <message>
        <source>Selected wallet must be activated</source>
        <translation>Vybraná peněženka musí být aktivována</translation>
    </message>
    <message>
        <source>Cannot get wallet address for selected network</source>
        <translation>Nelze získat adresu peněženky pro vybranou síť</translation>
    </message>
    <message>
        <source>Amount is required</source>
        <translation>Částka je povinná</translation>
    </message>
    <message>
        <source>Token is not selected</source>
        <translation>Není vybrán token</translation>
    </message>
    <message>
        <source>At least one verificator address is required</source>
        <translation>Je vyžadována alespoň jedna adresa ověřovatele</translation>
    </message>
    <message>
        <source>Signature threshold is required</source>
        <translation>Práh podpisů je povinný</translation>
    </message>
    <message>
        <source>Valid positive signature threshold is required</source>
        <translation>Je vyžadován platný kladný práh podpisů</translation>
    </message>
    <message>
        <source>Signature threshold cannot exceed number of verificators</source>
        <translation>Práh podpisů nesmí přesáhnout počet ověřovatelů</translation>
    </message>
    <message>
        <source>Error processing network information</source>
        <translation>Chyba při zpracování informací o síti</translation>
    </message>
    <message>
        <source>Not enough available tokens. Maximum value with fee = %1.</source>
        <translation>Nedostatek dostupných tokenů. Maximální hodnota s poplatkem = %1.</translation>
    </message>
    <message>
        <source>Not enough available tokens for fee. Balance = %1. Current fee value = %2</source>
        <translation>Nedostatek dostupných tokenů na poplatek. Zůstatek = %1. Aktuální výše poplatku = %2</translation>
    </message>
    <message>
        <source>No tokens for create transaction</source>
        <translation>Žádné tokeny pro vytvoření transakce</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Neznámá chyba</translation>
    </message>
    <message>
        <source>Network is not available</source>
        <translation>Síť není dostupná</translation>
    </message>
    <message>
        <source>Transaction hash is not available</source>
        <translation>Hash transakce není k dispozici</translation>
    </message>
    <message>
        <source>Selected wallet not found</source>
        <translation>Vybraná peněženka nebyla nalezena</translation>
    </message>
    <message>
        <source>Valid refill amount is required</source>
        <translation>Je vyžadována platná částka doplnění</translation>
    </message>
    <message>
        <source>Invalid refill amount</source>
        <translation>Neplatná částka doplnění</translation>
    </message>
    <message>
        <source>Not enough tokens for refill. Balance = %1. Required = %2</source>
        <translation>Nedostatek tokenů na doplnění. Zůstatek = %1. Požadováno = %2</translation>
    </message>
    <message>
        <source>Insufficient funds for transaction</source>
        <translation>Nedostatek prostředků pro transakci</translation>
    </message>
    <message>
        <source>At least one recipient is required</source>
        <translation>Je vyžadován alespoň jeden příjemce</translation>
    </message>
    <message>
        <source>Recipient address is required for recipient #</source>
        <translation>Adresa příjemce je povinná pro příjemce #</translation>
    </message>
    <message>
        <source>Invalid recipient address format for recipient #</source>
        <translation>Neplatný formát adresy pro příjemce #</translation>
    </message>
    <message>
        <source>Valid amount is required for recipient #</source>
        <translation>Je vyžadována platná částka pro příjemce #</translation>
    </message>
    <message>
        <source>Invalid amount for recipient #</source>
        <translation>Neplatná částka pro příjemce #</translation>
    </message>
    <message>
        <source>Total amount must be greater than zero</source>
        <translation>Celková částka musí být větší než nula</translation>
    </message>
    <message>
        <source>Insufficient shared funds balance. Available: %1 %2, Requested: %3 %2</source>
        <translation>Nedostatečný zůstatek sdíleného fondu. K dispozici: %1 %2, požadováno: %3 %2</translation>
    </message>
    <message>
        <source>Not enough tokens for fee. Balance = %1. Required fee = %2</source>
        <translation>Nedostatek tokenů na poplatek. Zůstatek = %1. Požadovaný poplatek = %2</translation>
    </message>
    <message>
        <source>Insufficient funds for transaction fee</source>
        <translation>Nedostatek prostředků na poplatek za transakci</translation>
    </message>
    <message>
        <source>Sign error</source>
        <translation>Chyba podpisu</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Ve frontě</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>Podepsáno</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Částka je příliš velká</translation>
    </message>
</context>
<context>
    <name>SharedFundsOwners</name>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
</context>
<context>
    <name>SharedFundsPendingContent</name>
    <message>
        <source>Sign error</source>
        <translation>Chyba podpisu</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>Podepsáno</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Výsledek</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Časové razítko:</translation>
    </message>
    <message>
        <source>Verificators:</source>
        <translation>Ověřovatelé:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresa:</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>Podepsat</translation>
    </message>
    <message>
        <source>You have already signed</source>
        <translation>Již jste podepsali</translation>
    </message>
</context>
<context>
    <name>SharedFundsRefillForm</name>
    <message>
        <source>From</source>
        <translation>Od</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Komu</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Množství</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MAX</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Zůstatek: </translation>
    </message>
    <message>
        <source>Validator fee</source>
        <translation>Poplatek validátoru</translation>
    </message>
    <message>
        <source>Fee cannot be set above maximum: %1</source>
        <translation>Poplatek nelze nastavit nad maximum: %1</translation>
    </message>
    <message>
        <source>Fee cannot be set below minimum: %1</source>
        <translation>Poplatek nelze nastavit pod minimum: %1</translation>
    </message>
    <message>
        <source>Refill</source>
        <translation>Doplnit</translation>
    </message>
</context>
<context>
    <name>SharedFundsScreen</name>
    <message>
        <source>Create shared fund</source>
        <translation>Vytvořit sdílený fond</translation>
    </message>
    <message>
        <source>Id queue:
</source>
        <translation>ID fronty:
</translation>
    </message>
    <message>
        <source>Id queue copied</source>
        <translation>ID fronty zkopírováno</translation>
    </message>
    <message>
        <source> address: </source>
        <translation> adresa: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>Show less shared funds</source>
        <translation>Zobrazit méně sdílených fondů</translation>
    </message>
    <message>
        <source>Show all shared funds</source>
        <translation>Zobrazit všechny sdílené fondy</translation>
    </message>
    <message>
        <source>Shared Fund
Placed to queue</source>
        <translation>Sdílený fond
zařazen do fronty</translation>
    </message>
    <message>
        <source>Shared fund
Created successfully!</source>
        <translation>Sdílený fond
úspěšně vytvořen!</translation>
    </message>
    <message>
        <source>Shared fund
Creating error</source>
        <translation>Sdílený fond
chyba vytvoření</translation>
    </message>
    <message>
        <source>Address:
</source>
        <translation>Adresa:
</translation>
    </message>
    <message>
        <source>Refill
Placed to queue</source>
        <translation>Doplnění
zařazeno do fronty</translation>
    </message>
    <message>
        <source>Refill
Successfully!</source>
        <translation>Doplnění
úspěšné!</translation>
    </message>
    <message>
        <source>Refill
Error!</source>
        <translation>Doplnění
Chyba!</translation>
    </message>
    <message>
        <source>Hash:
</source>
        <translation>Hash:
</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash zkopírován</translation>
    </message>
    <message>
        <source>Shared funds
Placed to queue</source>
        <translation>Sdílené fondy
zařazeny do fronty</translation>
    </message>
    <message>
        <source>Shared funds
Created successfully!</source>
        <translation>Sdílené fondy
úspěšně vytvořeny!</translation>
    </message>
    <message>
        <source>Shared funds
Error create!</source>
        <translation>Sdílené fondy
chyba vytvoření!</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Kopírovat adresu v síti %1</translation>
    </message>
</context>
<context>
    <name>SharedFundsVerificatorsContent</name>
    <message>
        <source> total</source>
        <translation> celkem</translation>
    </message>
</context>
<context>
    <name>SharedFundsWithdrawalForm</name>
    <message>
        <source>Invalid wallet address</source>
        <translation>Neplatná adresa peněženky</translation>
    </message>
    <message>
        <source>No valid recipients found</source>
        <translation>Nenalezeni žádní platní příjemci</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Upozornění</translation>
    </message>
    <message>
        <source>One or more recipient addresses belong to a shared fund. Sending tokens to a shared fund address may result in loss of funds. Do you want to continue?</source>
        <translation>Jedna nebo více adres příjemců patří sdílenému fondu. Odeslání tokenů na adresu sdíleného fondu může vést ke ztrátě prostředků. Chcete pokračovat?</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Od</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Komu</translation>
    </message>
    <message>
        <source>Select from address book</source>
        <translation>Vybrat z adresáře</translation>
    </message>
    <message>
        <source>Scan QR code with camera</source>
        <translation>Naskenovat QR kód kamerou</translation>
    </message>
    <message>
        <source>Scan QR from file</source>
        <translation>Načíst QR ze souboru</translation>
    </message>
    <message>
        <source>Recipient address list</source>
        <translation>Seznam adres příjemců</translation>
    </message>
    <message>
        <source>Hide addresses</source>
        <translation>Skrýt adresy</translation>
    </message>
    <message>
        <source>Show more addresses</source>
        <translation>Zobrazit více adres</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Celkem</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Celková částka</translation>
    </message>
    <message>
        <source>Equal</source>
        <translation>Rovným dílem</translation>
    </message>
    <message>
        <source>Equal split</source>
        <translation>Rovné rozdělení</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Vlastní</translation>
    </message>
    <message>
        <source>Custom amounts</source>
        <translation>Vlastní částky</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Množství</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MAX</translation>
    </message>
    <message>
        <source>Each gets: </source>
        <translation>Každý obdrží: </translation>
    </message>
    <message>
        <source>Each address will receive: </source>
        <translation>Každá adresa obdrží: </translation>
    </message>
    <message>
        <source>Total amount: </source>
        <translation>Celková částka: </translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Zůstatek: </translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Odeslat</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Částka je příliš velká</translation>
    </message>
    <message>
        <source>Copy the shared fund&apos;s address</source>
        <translation>Kopírovat adresu sdíleného fondu</translation>
    </message>
    <message>
        <source>Recipient address</source>
        <translation>Adresa příjemce</translation>
    </message>
    <message>
        <source>Add recipient</source>
        <translation>Přidat příjemce</translation>
    </message>
</context>
<context>
    <name>ShellLogic</name>
    <message>
        <source>Unknown</source>
        <translation>Neznámé</translation>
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
        <translation>Popis:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certifikát:</translation>
    </message>
    <message>
        <source>Methods:</source>
        <translation>Metody:</translation>
    </message>
    <message>
        <source>Session lifetime:</source>
        <translation>Platnost relace:</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n den</numerusform>
            <numerusform>%n dny</numerusform>
            <numerusform>%n dní</numerusform>
        </translation>
    </message>
    <message>
        <source>Approve</source>
        <translation>Schválit</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Odmítnout</translation>
    </message>
    <message>
        <source>Requested by:</source>
        <translation>Požaduje:</translation>
    </message>
    <message>
        <source>%1 (as the dApp claims; not verified)</source>
        <translation>%1 (jak tvrdí dApp; neověřeno)</translation>
    </message>
    <message>
        <source>Unknown (not verified)</source>
        <translation>Neznámé (neověřeno)</translation>
    </message>
    <message>
        <source>A program on this computer (no web page)</source>
        <translation>Program v tomto počítači (ne webová stránka)</translation>
    </message>
    <message>
        <source>shares its name with another site</source>
        <translation>sdílí jméno s jiným webem</translation>
    </message>
    <message>
        <source>Networks:</source>
        <translation>Sítě:</translation>
    </message>
    <message>
        <source>Wallets:</source>
        <translation>Peněženky:</translation>
    </message>
    <message>
        <source>None with an address on these networks</source>
        <translation>Žádná s adresou v těchto sítích</translation>
    </message>
    <message>
        <source>Access:</source>
        <translation>Přístup:</translation>
    </message>
    <message>
        <source>It can read these wallets and networks (addresses, balances, history, orders) and ask you to sign; nothing is signed or sent without your approval.</source>
        <translation>Může číst tyto peněženky a sítě (adresy, zůstatky, historii, objednávky) a žádat vás o podpis; nic se nepodepíše ani neodešle bez vašeho schválení.</translation>
    </message>
</context>
<context>
    <name>StatsRow</name>
    <message>
        <source>Select pair</source>
        <translation>Vyberte pár</translation>
    </message>
    <message>
        <source>24h Change</source>
        <translation>24h změna</translation>
    </message>
    <message>
        <source>24h Max</source>
        <translation>24h max.</translation>
    </message>
    <message>
        <source>24h Min</source>
        <translation>24h min.</translation>
    </message>
    <message>
        <source>24h Vol</source>
        <translation>24h objem</translation>
    </message>
</context>
<context>
    <name>TextDetailsTx</name>
    <message>
        <source>Copy %1</source>
        <translation>Kopírovat: %1</translation>
    </message>
</context>
<context>
    <name>TokenSelectorPopup</name>
    <message>
        <source>Select token</source>
        <translation>Vyberte token</translation>
    </message>
    <message>
        <source>Search token...</source>
        <translation>Hledat token...</translation>
    </message>
    <message>
        <source>Pairs with: %1</source>
        <translation>Páry s: %1</translation>
    </message>
    <message>
        <source>No tokens found</source>
        <translation>Nenalezeny žádné tokeny</translation>
    </message>
    <message>
        <source>No tokens available</source>
        <translation>Žádné dostupné tokeny</translation>
    </message>
</context>
<context>
    <name>TrackedNodesBlock</name>
    <message>
        <source>Tracked nodes </source>
        <translation>Sledované uzly </translation>
    </message>
</context>
<context>
    <name>TxInfo</name>
    <message>
        <source>Transaction details</source>
        <translation>Podrobnosti transakce</translation>
    </message>
    <message>
        <source>Close the transaction details</source>
        <translation>Zavřít podrobnosti transakce</translation>
    </message>
</context>
<context>
    <name>UnpackZip</name>
    <message>
        <source>it is over the size or entry limits of a dApp archive</source>
        <translation>překračuje limity velikosti nebo počtu položek archivu dApp</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>soubor nelze přečíst</translation>
    </message>
    <message>
        <source>it unpacks to more than a dApp archive may hold</source>
        <translation>po rozbalení je větší, než smí archiv dApp obsahovat</translation>
    </message>
    <message>
        <source>the dApps folder cannot be written</source>
        <translation>do složky dApps nelze zapisovat</translation>
    </message>
    <message>
        <source>the entry %1 is damaged or cannot be written</source>
        <translation>položka %1 je poškozená nebo ji nelze zapsat</translation>
    </message>
    <message>
        <source>%1 is in the way in the dApps folder</source>
        <translation>%1 ve složce dApps překáží</translation>
    </message>
</context>
<context>
    <name>VPNOrders</name>
    <message>
        <source>VPN orders</source>
        <translation>Objednávky VPN</translation>
    </message>
    <message>
        <source>Sort by region</source>
        <translation>Řadit podle regionu</translation>
    </message>
    <message>
        <source>Sort by date</source>
        <translation>Řadit podle data</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Chyba připojení</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Připojování...</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Opakovat</translation>
    </message>
</context>
<context>
    <name>VerificatorsSharedFundsBottomScreen</name>
    <message>
        <source>Verificators</source>
        <translation>Ověřovatelé</translation>
    </message>
</context>
<context>
    <name>VerificatorsSharedFundsRightPanel</name>
    <message>
        <source>Verificators</source>
        <translation>Ověřovatelé</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>WalletLogic</name>
    <message>
        <source>To get started, enter the node address in Settings → General → Remote node address</source>
        <translation>Pro začátek zadejte adresu uzlu v Nastavení → Obecné → Adresa vzdáleného uzlu</translation>
    </message>
    <message>
        <source>Waiting for local node connection...</source>
        <translation>Čekání na připojení k místnímu uzlu...</translation>
    </message>
    <message>
        <source>Waiting for node connection...</source>
        <translation>Čekání na připojení k uzlu...</translation>
    </message>
    <message>
        <source>Multi-signature</source>
        <translation>Multipodpis</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Doporučené</translation>
    </message>
    <message>
        <source>Deprecated</source>
        <translation>Zastaralé</translation>
    </message>
    <message>
        <source>Fill in the name of wallet</source>
        <translation>Vyplňte název peněženky</translation>
    </message>
    <message>
        <source>A wallet with that name already exists.</source>
        <translation>Peněženka s tímto názvem již existuje.</translation>
    </message>
    <message>
        <source>Wallet password must contain at least 4 characters</source>
        <translation>Heslo peněženky musí obsahovat alespoň 4 znaky</translation>
    </message>
    <message>
        <source>You entered two different passwords. Please try again.</source>
        <translation>Zadali jste dvě různá hesla. Zkuste to znovu.</translation>
    </message>
    <message>
        <source>Please add at least 2 signature algorithms for multi-signature wallet</source>
        <translation>Pro multipodpisovou peněženku přidejte alespoň 2 podpisové algoritmy</translation>
    </message>
    <message>
        <source>Please select signature algorithms for all visible comboboxes</source>
        <translation>Vyberte podpisové algoritmy ve všech zobrazených rozbalovacích seznamech</translation>
    </message>
    <message>
        <source>Unexpected server response</source>
        <translation>Neočekávaná odpověď serveru</translation>
    </message>
    <message>
        <source>Removed </source>
        <translation>Odstraněno </translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>Neomezeně</translation>
    </message>
    <message>
        <source>A wallet name cannot hold &quot;/&quot; or be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>Název peněženky nesmí obsahovat &quot;/&quot; ani být &quot;.&quot; nebo &quot;..&quot;.</translation>
    </message>
    <message>
        <source>Remove error</source>
        <translation>Chyba odebrání</translation>
    </message>
    <message>
        <source>The wallet name is too long: it takes %1 of the %2 places a wallet name has (a letter outside A–Z takes two or more). Shorten it.</source>
        <translation>Název peněženky je příliš dlouhý: zabírá %1 z %2 míst, která název peněženky má (písmeno mimo A–Z zabírá dvě nebo více). Zkraťte ho.</translation>
    </message>
</context>
<context>
    <name>Web3::WcProtocol</name>
    <message>
        <source>Connection timeout. The dApp did not respond. Please try again with a fresh QR code.</source>
        <translation>Vypršel časový limit připojení. dApp neodpověděla. Zkuste to znovu s novým QR kódem.</translation>
    </message>
    <message>
        <source>Connection timeout. The relay cannot be reached. Check the internet connection (or the relay address in the settings) and try again.</source>
        <translation>Časový limit připojení vypršel. Relay server není dostupný. Zkontrolujte připojení k internetu (nebo adresu relay serveru v nastavení) a zkuste to znovu.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: no wallet has an address on a network it can use. Create or restore a wallet (or wait until the wallets have loaded) and connect again.</source>
        <translation>Žádost dApp o připojení byla odmítnuta: žádná peněženka nemá adresu v síti, kterou může použít. Vytvořte nebo obnovte peněženku (nebo počkejte, až se peněženky načtou) a připojte se znovu.</translation>
    </message>
    <message>
        <source>This link names the topic of the connected dApp&apos;s session; it is refused. Use a fresh link from the dApp.</source>
        <translation>Tento odkaz uvádí téma relace připojené dApp; je odmítnut. Použijte nový odkaz z dApp.</translation>
    </message>
    <message>
        <source>This link&apos;s pairing was already used; it is refused. Use a fresh link from the dApp.</source>
        <translation>Párování tohoto odkazu už bylo použito; je odmítnut. Použijte nový odkaz z dApp.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request expired before it was approved. Connect again from the dApp.</source>
        <translation>Žádost dApp o připojení vypršela dříve, než byla schválena. Připojte se znovu z dApp.</translation>
    </message>
    <message>
        <source>This WalletConnect link has expired. Copy a fresh link from the dApp.</source>
        <translation>Platnost tohoto odkazu WalletConnect vypršela. Zkopírujte z dApp nový odkaz.</translation>
    </message>
    <message>
        <source>This link&apos;s topic does not belong to its key, so no dApp made it; it is refused. Copy a fresh link from the dApp.</source>
        <translation>Téma tohoto odkazu nepatří k jeho klíči, takže ho nevytvořila žádná dApp; odkaz je odmítnut. Zkopírujte z dApp nový odkaz.</translation>
    </message>
    <message>
        <source>The dApp “%1” sends more than %2 messages a second through WalletConnect; the wallet ignores the rest. Disconnect it if this goes on.</source>
        <translation>dApp „%1“ posílá přes WalletConnect více než %2 zpráv za sekundu; peněženka zbytek ignoruje. Pokud to pokračuje, odpojte ji.</translation>
    </message>
    <message>
        <source>A dApp whose WalletConnect link was pasted sends more than %1 messages a second; the wallet ignores the rest.</source>
        <translation>dApp, jejíž odkaz WalletConnect byl vložen, posílá více než %1 zpráv za sekundu; peněženka zbytek ignoruje.</translation>
    </message>
    <message>
        <source>A dApp sent more than %1 connection requests at once; the oldest are refused and their popups closed.</source>
        <translation>dApp poslala najednou více než %1 žádostí o připojení; nejstarší jsou odmítnuty a jejich okna zavřena.</translation>
    </message>
    <message>
        <source>This connection request is no longer waiting (the dApp sent newer ones, or it went away). Connect again from the dApp.</source>
        <translation>Tato žádost o připojení už nečeká (dApp poslala novější nebo odešla). Připojte se znovu z dApp.</translation>
    </message>
    <message>
        <source>The dApp “%1” asked for no Vorteline network; its connection request was refused.</source>
        <translation>dApp „%1“ nežádal o žádnou síť Vorteline; jeho žádost o připojení byla odmítnuta.</translation>
    </message>
    <message>
        <source>The dApp “%1” asked only for networks this wallet does not offer (%2); its connection request was refused.</source>
        <translation>dApp „%1“ žádal jen o sítě, které tato peněženka nenabízí (%2); jeho žádost o připojení byla odmítnuta.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: the networks it asked for are no longer offered. Connect again from the dApp.</source>
        <translation>Žádost dApp o připojení byla odmítnuta: sítě, o které žádal, už nejsou nabízeny. Připojte se znovu z dApp.</translation>
    </message>
    <message>
        <source>The dApp “%1” requires networks this wallet does not offer (%2); its connection request was refused.</source>
        <translation>dApp „%1“ vyžaduje sítě, které tato peněženka nenabízí (%2); jeho žádost o připojení byla odmítnuta.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: a network it requires is no longer offered. Connect again from the dApp.</source>
        <translation>Žádost dApp o připojení byla odmítnuta: síť, kterou vyžaduje, už není nabízena. Připojte se znovu z dApp.</translation>
    </message>
</context>
<context>
    <name>Web3ConfirmPopup</name>
    <message>
        <source>Confirmation Required</source>
        <translation>Vyžadováno potvrzení</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Potvrdit</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Action required</source>
        <translation>Vyžadována akce</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>Web3ConnectPopup</name>
    <message>
        <source>Could not read WalletConnect QR code</source>
        <translation>QR kód WalletConnect se nepodařilo načíst</translation>
    </message>
    <message>
        <source>Web3 Connect</source>
        <translation>Web3 připojení</translation>
    </message>
    <message>
        <source>Relay disconnected</source>
        <translation>Relay odpojen</translation>
    </message>
    <message numerus="yes">
        <source>Connected (%n sessions)</source>
        <translation>
            <numerusform>Připojeno (%n relace)</numerusform>
            <numerusform>Připojeno (%n relace)</numerusform>
            <numerusform>Připojeno (%n relací)</numerusform>
        </translation>
    </message>
    <message>
        <source>Connected, no sessions</source>
        <translation>Připojeno, žádné relace</translation>
    </message>
    <message>
        <source>Relay not connected. Check internet connection.</source>
        <translation>Relay není připojen. Zkontrolujte připojení k internetu.</translation>
    </message>
    <message>
        <source>Connect to dApp</source>
        <translation>Připojit k dApp</translation>
    </message>
    <message>
        <source>Enter WalletConnect URI or scan QR code</source>
        <translation>Zadejte URI WalletConnect nebo naskenujte QR kód</translation>
    </message>
    <message>
        <source>Scan QR from file</source>
        <translation>Načíst QR ze souboru</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Připojování...</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Připojit</translation>
    </message>
    <message>
        <source>Active Sessions</source>
        <translation>Aktivní relace</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Žádné aktivní relace</translation>
    </message>
    <message>
        <source>Waiting for dApp response</source>
        <translation>Čekání na odpověď dApp</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>WalletConnect link</source>
        <translation>Odkaz WalletConnect</translation>
    </message>
</context>
<context>
    <name>Web3ConnectionsBlock</name>
    <message>
        <source>Connections</source>
        <translation>Připojení</translation>
    </message>
    <message>
        <source>%1 active</source>
        <translation>Aktivní: %1</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Připraveno</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message numerus="yes">
        <source>Relay connected (%n sessions)</source>
        <translation>
            <numerusform>Relay připojen (%n relace)</numerusform>
            <numerusform>Relay připojen (%n relace)</numerusform>
            <numerusform>Relay připojen (%n relací)</numerusform>
        </translation>
    </message>
    <message>
        <source>Relay connected, no sessions</source>
        <translation>Relay připojen, žádné relace</translation>
    </message>
    <message>
        <source>Relay disconnected</source>
        <translation>Relay odpojen</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Žádné aktivní relace</translation>
    </message>
    <message>
        <source>Relay offline</source>
        <translation>Relé je offline</translation>
    </message>
    <message>
        <source>Disconnect session</source>
        <translation>Odpojit relaci</translation>
    </message>
    <message>
        <source>Web3 Links</source>
        <translation>Web3 odkazy</translation>
    </message>
    <message>
        <source>Known sites that have connected to Vorteline Wallet.
You can allow or block them from sending requests.</source>
        <translation>Známé weby, které se připojily k Vorteline Wallet.
Můžete jim povolit nebo zakázat odesílání požadavků.</translation>
    </message>
    <message>
        <source>No connected sites yet</source>
        <translation>Zatím žádné připojené weby</translation>
    </message>
    <message>
        <source>Remove site</source>
        <translation>Odebrat web</translation>
    </message>
    <message>
        <source>WalletConnect Manager</source>
        <translation>Správce WalletConnect</translation>
    </message>
    <message>
        <source>older entry: name only</source>
        <translation>starší záznam: jen název</translation>
    </message>
    <message>
        <source>Allow %1</source>
        <translation>Povolit %1</translation>
    </message>
    <message>
        <source>Remove the site %1</source>
        <translation>Odebrat web %1</translation>
    </message>
    <message>
        <source>dApp sessions</source>
        <translation>Relace dApp</translation>
    </message>
    <message>
        <source>Sessions of web pages and programs on this computer (through the local Web3 API)
and of dApps connected through WalletConnect (through its relay).</source>
        <translation>Relace webových stránek a programů na tomto počítači (přes místní Web3 API)
a dApp připojených přes WalletConnect (přes jeho relay).</translation>
    </message>
</context>
<context>
    <name>Web3Sessions</name>
    <message>
        <source>Local Application</source>
        <translation>Místní aplikace</translation>
    </message>
    <message>
        <source>Connected dApp</source>
        <translation>Připojená dApp</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Vypršelo</translation>
    </message>
    <message>
        <source>Expires in %1d %2h</source>
        <translation>Vyprší za %1 d %2 h</translation>
    </message>
    <message>
        <source>Expires in %1h %2m</source>
        <translation>Vyprší za %1 h %2 min</translation>
    </message>
    <message>
        <source>Expires in %1m</source>
        <translation>Vyprší za %1 min</translation>
    </message>
    <message>
        <source>dApp:</source>
        <translation>dApp:</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Metoda:</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Odpojit</translation>
    </message>
    <message>
        <source>Disconnect and block the site</source>
        <translation>Odpojit a zablokovat web</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>Ponechat připojené</translation>
    </message>
    <message>
        <source>Keep this dApp connected?</source>
        <translation>Ponechat tuto dApp připojenou?</translation>
    </message>
    <message>
        <source>You rejected %1 requests in a row from %2 (%3). Its further requests wait until you answer here.</source>
        <translation>Odmítli jste %1 požadavků po sobě od %2 (%3). Její další požadavky počkají, dokud zde neodpovíte.</translation>
    </message>
</context>
<context>
    <name>Web3UrlValidator</name>
    <message>
        <source>Open dApp</source>
        <translation>Otevřít dApp</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Připojit</translation>
    </message>
</context>
<context>
    <name>WithdrawalBottomScreen</name>
    <message>
        <source>Request withdrawal</source>
        <translation>Požádat o výběr</translation>
    </message>
</context>
<context>
    <name>ZWalletController</name>
    <message>
        <source>No wallet selected for export</source>
        <translation>Pro export není vybrána žádná peněženka</translation>
    </message>
    <message>
        <source>Export path not provided</source>
        <translation>Nebyla zadána cesta pro export</translation>
    </message>
    <message>
        <source>Wallet &apos;%1&apos; not found</source>
        <translation>Peněženka &apos;%1&apos; nebyla nalezena</translation>
    </message>
    <message>
        <source>Export error</source>
        <translation>Chyba exportu</translation>
    </message>
    <message>
        <source>Source wallet file not found</source>
        <translation>Zdrojový soubor peněženky nebyl nalezen</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Exportováno</translation>
    </message>
    <message>
        <source>Path not provided</source>
        <translation>Nebyla zadána cesta</translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <translation>Neplatný formát souboru</translation>
    </message>
    <message>
        <source>The file is not a wallet file</source>
        <translation>Soubor není souborem peněženky</translation>
    </message>
    <message>
        <source>Wallet already exists</source>
        <translation>Peněženka již existuje</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Chyba importu</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importováno</translation>
    </message>
    <message>
        <source>The wallet %1 was not imported: its name looks like the name of the wallet %2 (their letters look alike), so the two could be taken for one another. The existing wallet was kept; rename the file to import it under another name.</source>
        <translation>Peněženka %1 nebyla importována: její název vypadá jako název peněženky %2 (jejich písmena vypadají stejně), takže by se daly zaměnit. Stávající peněženka zůstala; přejmenujte soubor a importujte jej pod jiným názvem.</translation>
    </message>
    <message>
        <source>The wallet %1 was not imported: a wallet named %2 already exists, and names that differ only by letter case or by how their letters are composed are the same name. The existing wallet was kept; rename the file to import it under another name.</source>
        <translation>Peněženka %1 nebyla importována: peněženka s názvem %2 už existuje a názvy, které se liší jen velikostí písmen nebo tím, jak jsou písmena složena, jsou týž název. Stávající peněženka zůstala; přejmenujte soubor a importujte jej pod jiným názvem.</translation>
    </message>
</context>
<context>
    <name>ZyrAccessible</name>
    <message>
        <source>Scroll left and right</source>
        <translation>Posouvat vlevo a vpravo</translation>
    </message>
    <message>
        <source>Scroll up and down</source>
        <translation>Posouvat nahoru a dolů</translation>
    </message>
</context>
<context>
    <name>ZyrAddressBook</name>
    <message>
        <source>Recipient %1 (kept by the wallet)</source>
        <translation>Příjemce %1 (uložen peněženkou)</translation>
    </message>
</context>
<context>
    <name>ZyrAddressBookScreen</name>
    <message>
        <source>Enter a name</source>
        <translation>Zadejte jméno</translation>
    </message>
    <message>
        <source>Invalid address</source>
        <translation>Neplatná adresa</translation>
    </message>
    <message>
        <source>This address is already in the address book</source>
        <translation>Tato adresa již v adresáři je</translation>
    </message>
    <message>
        <source>The contact could not be saved</source>
        <translation>Kontakt se nepodařilo uložit</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Adresář</translation>
    </message>
    <message>
        <source>The stored address book could not be read; it was kept aside.</source>
        <translation>Uložený adresář nelze načíst; byl odložen stranou.</translation>
    </message>
    <message>
        <source>No contacts yet</source>
        <translation>Zatím žádné kontakty</translation>
    </message>
    <message>
        <source>Edit contact</source>
        <translation>Upravit kontakt</translation>
    </message>
    <message>
        <source>Delete contact</source>
        <translation>Smazat kontakt</translation>
    </message>
    <message>
        <source>New contact</source>
        <translation>Nový kontakt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Název</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresa</translation>
    </message>
    <message>
        <source>Network (optional)</source>
        <translation>Síť (volitelné)</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Poznámky</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>Přidat kontakt</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Uložit</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Edit the contact %1</source>
        <translation>Upravit kontakt %1</translation>
    </message>
    <message>
        <source>Delete the contact %1</source>
        <translation>Smazat kontakt %1</translation>
    </message>
</context>
<context>
    <name>ZyrAddressQrContent</name>
    <message>
        <source>QR code saved</source>
        <translation>QR kód uložen</translation>
    </message>
    <message>
        <source>Wallet address</source>
        <translation>Adresa peněženky</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>Save QR image</source>
        <translation>Uložit obrázek QR</translation>
    </message>
    <message>
        <source>Save QR Code</source>
        <translation>Uložit QR kód</translation>
    </message>
    <message>
        <source>PNG Image (*.png)</source>
        <translation>Obrázek PNG (*.png)</translation>
    </message>
    <message>
        <source>Copy the address</source>
        <translation>Kopírovat adresu</translation>
    </message>
</context>
<context>
    <name>ZyrAddressQrPopup</name>
    <message>
        <source>Receive</source>
        <translation>Přijmout</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>ZyrAmount</name>
    <message>
        <source>&quot;%1&quot; or &quot;.&quot;</source>
        <translation>&quot;%1&quot; nebo &quot;.&quot;</translation>
    </message>
    <message>
        <source>Type the amount without group separators, with %1 as the decimal separator.</source>
        <translation>Zadejte částku bez oddělovačů tisíců, s %1 jako desetinným oddělovačem.</translation>
    </message>
    <message>
        <source>An amount has only digits and one decimal separator (%1): &quot;%2&quot; is not taken.</source>
        <translation>Částka obsahuje jen číslice a jeden desetinný oddělovač (%1): &quot;%2&quot; nelze použít.</translation>
    </message>
    <message>
        <source>An amount has one decimal separator (%1) and no group separators.</source>
        <translation>Částka má jeden desetinný oddělovač (%1) a žádné oddělovače tisíců.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could be a whole number with a group separator: type it without group separators, or with &quot;%2&quot; as the decimal separator.</source>
        <translation>&quot;%1&quot; může být celé číslo s oddělovačem tisíců: zadejte ho bez oddělovačů tisíců, nebo s &quot;%2&quot; jako desetinným oddělovačem.</translation>
    </message>
    <message>
        <source>An amount has at most %1 digits after the decimal point.</source>
        <translation>Částka má nejvýše %1 číslic za desetinnou tečkou.</translation>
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
        <translation>Aktivace dApp</translation>
    </message>
    <message>
        <source>TOTAL</source>
        <translation>CELKEM</translation>
    </message>
    <message>
        <source>SPEED</source>
        <translation>RYCHLOST</translation>
    </message>
    <message>
        <source>DOWNLOAD</source>
        <translation>STAHOVÁNÍ</translation>
    </message>
    <message>
        <source>TIME REMAIN</source>
        <translation>ZBÝVÁ</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Znovu načíst</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
</context>
<context>
    <name>ZyrAppsScreen</name>
    <message>
        <source>Web dApps</source>
        <translation>Webové dApp</translation>
    </message>
    <message>
        <source>Native dApps</source>
        <translation>Nativní dApp</translation>
    </message>
    <message>
        <source>Add dApp</source>
        <translation>Přidat dApp</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Hledat</translation>
    </message>
    <message>
        <source>Loading dApps...</source>
        <translation>Načítání dApp...</translation>
    </message>
    <message>
        <source>dApps data is loading...</source>
        <translation>Načítání dat dApp...</translation>
    </message>
    <message>
        <source>No native dApps installed</source>
        <translation>Nejsou nainstalovány žádné nativní dApp</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Název</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Ověřeno</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stav</translation>
    </message>
    <message>
        <source>Unverified</source>
        <translation>Neověřeno</translation>
    </message>
    <message>
        <source>Activated</source>
        <translation>Aktivováno</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Neaktivní</translation>
    </message>
    <message>
        <source>Unactivated</source>
        <translation>Neaktivováno</translation>
    </message>
    <message>
        <source>Please choose a *.zip file</source>
        <translation>Vyberte soubor *.zip</translation>
    </message>
    <message>
        <source>Zip files (*.zip)</source>
        <translation>Soubory ZIP (*.zip)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Všechny soubory (*.*)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>%1 was not installed: %2</source>
        <translation>%1 nebyl nainstalován: %2</translation>
    </message>
    <message>
        <source>Search dApps</source>
        <translation>Hledat dApps</translation>
    </message>
    <message>
        <source>Actions for %1</source>
        <translation>Akce pro %1</translation>
    </message>
</context>
<context>
    <name>ZyrAppsTab</name>
    <message>
        <source>Search</source>
        <translation>Hledat</translation>
    </message>
    <message>
        <source>Search dApps</source>
        <translation>Hledat dApps</translation>
    </message>
</context>
<context>
    <name>ZyrBarcodeReader</name>
    <message>
        <source>Invalid image</source>
        <translation>Neplatný obrázek</translation>
    </message>
</context>
<context>
    <name>ZyrBaseMasterNodeRightPanel</name>
    <message>
        <source>Actions</source>
        <translation>Akce</translation>
    </message>
    <message>
        <source>Import an existing wallet</source>
        <translation>Importovat existující peněženku</translation>
    </message>
    <message>
        <source>Import certificate</source>
        <translation>Importovat certifikát</translation>
    </message>
    <message>
        <source>Add service</source>
        <translation>Přidat službu</translation>
    </message>
    <message>
        <source>Validator Actions</source>
        <translation>Akce validátoru</translation>
    </message>
    <message>
        <source>Last Actions</source>
        <translation>Poslední akce</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Příkazy</translation>
    </message>
    <message>
        <source>Delete Master node</source>
        <translation>Smazat masternode</translation>
    </message>
    <message>
        <source>Importing a wallet or a certificate into the node is not available yet.</source>
        <translation>Import peněženky nebo certifikátu do uzlu zatím není k dispozici.</translation>
    </message>
</context>
<context>
    <name>ZyrBottomScreen</name>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>ZyrCertificateActions</name>
    <message>
        <source>Certificate settings</source>
        <translation>Nastavení certifikátu</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtr</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Akce</translation>
    </message>
    <message>
        <source>Create certificate</source>
        <translation>Vytvořit certifikát</translation>
    </message>
    <message>
        <source>Recovery certificate</source>
        <translation>Obnovení certifikátu</translation>
    </message>
    <message>
        <source>Recovery certificate from seed phrase</source>
        <translation>Obnovení certifikátu ze seed fráze</translation>
    </message>
    <message>
        <source>Import certificate</source>
        <translation>Importovat certifikát</translation>
    </message>
    <message>
        <source>Export private certificate to public</source>
        <translation>Exportovat soukromý certifikát jako veřejný</translation>
    </message>
    <message>
        <source>Delete certificate</source>
        <translation>Smazat certifikát</translation>
    </message>
    <message>
        <source>Export certificate</source>
        <translation>Exportovat certifikát</translation>
    </message>
    <message>
        <source>Certificates filter</source>
        <translation>Filtr certifikátů</translation>
    </message>
</context>
<context>
    <name>ZyrCertificateTab</name>
    <message>
        <source>All</source>
        <translation>Vše</translation>
    </message>
    <message>
        <source>Wallet certificates</source>
        <translation>Certifikáty peněženky</translation>
    </message>
    <message>
        <source>Node certificates</source>
        <translation>Certifikáty uzlu</translation>
    </message>
    <message>
        <source>Public Wallet certificates</source>
        <translation>Veřejné certifikáty peněženky</translation>
    </message>
    <message>
        <source>Private Wallet certificates</source>
        <translation>Soukromé certifikáty peněženky</translation>
    </message>
    <message>
        <source>Public node certificates</source>
        <translation>Veřejné certifikáty uzlu</translation>
    </message>
    <message>
        <source>Private node certificates</source>
        <translation>Soukromé certifikáty uzlu</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Chyba</translation>
    </message>
    <message>
        <source>Certificate created
successfully</source>
        <translation>Certifikát byl úspěšně
vytvořen</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importováno</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Exportováno</translation>
    </message>
    <message>
        <source>Error export certificate</source>
        <translation>Chyba při exportu certifikátu</translation>
    </message>
    <message>
        <source>Certificate deleted</source>
        <translation>Certifikát smazán</translation>
    </message>
    <message>
        <source>Error delete certificate</source>
        <translation>Chyba při mazání certifikátu</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Hledat</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certifikáty</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>public</source>
        <translation>veřejný</translation>
    </message>
    <message>
        <source>private</source>
        <translation>soukromý</translation>
    </message>
    <message>
        <source>Certificate not created.</source>
        <translation>Certifikát nebyl vytvořen.</translation>
    </message>
    <message>
        <source>%1 not correct. Please fill field correctly.</source>
        <translation>%1 není správně. Vyplňte pole správně.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zpět</translation>
    </message>
    <message>
        <source>Delete certificate %1?</source>
        <translation>Smazat certifikát %1?</translation>
    </message>
    <message>
        <source>Import certificate...</source>
        <translation>Importovat certifikát...</translation>
    </message>
    <message>
        <source>Certificate (*.vcert)</source>
        <translation>Certifikát (*.vcert)</translation>
    </message>
    <message>
        <source>Select destination folder</source>
        <translation>Vyberte cílovou složku</translation>
    </message>
    <message>
        <source>Import Certificate</source>
        <translation>Importovat certifikát</translation>
    </message>
    <message>
        <source>Choose where to import the certificate:</source>
        <translation>Vyberte, kam certifikát importovat:</translation>
    </message>
    <message>
        <source>File: </source>
        <translation>Soubor: </translation>
    </message>
    <message>
        <source>Import to Node</source>
        <translation>Importovat do uzlu</translation>
    </message>
    <message>
        <source>Import to Wallet</source>
        <translation>Importovat do peněženky</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Delete certificate</source>
        <translation>Smazat certifikát</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Smazat</translation>
    </message>
    <message>
        <source>Confirm Creation</source>
        <translation>Potvrdit vytvoření</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Pokračovat</translation>
    </message>
    <message>
        <source>Search certificates</source>
        <translation>Hledat certifikáty</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Exportováno do %1</translation>
    </message>
    <message>
        <source>No certificates here yet. Create one or import a .vcert file with the buttons on the right.</source>
        <translation>Zatím zde nejsou žádné certifikáty. Vytvořte nový nebo importujte soubor .vcert tlačítky vpravo.</translation>
    </message>
</context>
<context>
    <name>ZyrCertificatesComboBox</name>
    <message>
        <source>Recommended</source>
        <translation>Doporučené</translation>
    </message>
    <message>
        <source>Deprecated</source>
        <translation>Zastaralé</translation>
    </message>
    <message>
        <source>All signatures</source>
        <translation>Všechny podpisy</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Typ podpisu</translation>
    </message>
</context>
<context>
    <name>ZyrConfirmPopup</name>
    <message>
        <source>Confirm</source>
        <translation>Potvrdit</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleRightPanel</name>
    <message>
        <source>Last actions</source>
        <translation>Poslední akce</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleScreenForm</name>
    <message>
        <source>Processing command...</source>
        <translation>Zpracování příkazu...</translation>
    </message>
    <message>
        <source>Type here...</source>
        <translation>Pište sem...</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleTopPanel</name>
    <message>
        <source>Console mode: </source>
        <translation>Režim konzole: </translation>
    </message>
    <message>
        <source>Switching between Cli or Tool mode</source>
        <translation>Přepínání mezi režimem Cli a Tool</translation>
    </message>
    <message>
        <source>Tool mode is only available in local node mode</source>
        <translation>Režim Tool je dostupný pouze v režimu místního uzlu</translation>
    </message>
    <message>
        <source>Cli</source>
        <translation>Cli</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Tool</translation>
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
        <translation>Zkopírováno</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
</context>
<context>
    <name>ZyrCreateCertificateWithSeedForm</name>
    <message>
        <source>I&apos;m aware that I need to enter the correct seed phrase to recover my certificate</source>
        <translation>Jsem si vědom(a), že pro obnovení certifikátu musím zadat správnou seed frázi</translation>
    </message>
    <message>
        <source>I&apos;m aware that an incorrect seed phrase will result in a different certificate</source>
        <translation>Jsem si vědom(a), že nesprávná seed fráze povede k jinému certifikátu</translation>
    </message>
    <message>
        <source>I&apos;m aware that a certificate seed phrase can&apos;t be generated after certificate creation</source>
        <translation>Jsem si vědom(a), že seed frázi certifikátu nelze vygenerovat po jeho vytvoření</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I save the seed phrase correctly I will lose access to my certificate after deleting it</source>
        <translation>Jsem si vědom(a), že pokud seed frázi správně neuložím, ztratím po smazání certifikátu přístup k němu</translation>
    </message>
    <message>
        <source>Recovery certificate from seed phrase</source>
        <translation>Obnovení certifikátu ze seed fráze</translation>
    </message>
    <message>
        <source>Create certificate with seed phrase</source>
        <translation>Vytvořit certifikát se seed frází</translation>
    </message>
    <message>
        <source>Certificate: %1</source>
        <translation>Certifikát: %1</translation>
    </message>
    <message>
        <source>Enter the seed phrase words to recover your certificate. Make sure the words are in the correct order.</source>
        <translation>Zadejte slova seed fráze pro obnovení certifikátu. Ujistěte se, že jsou slova ve správném pořadí.</translation>
    </message>
    <message>
        <source>Keep these words in a safe place. They will be required to restore your certificate in case of loss of access to it.</source>
        <translation>Uschovejte tato slova na bezpečném místě. Budou potřeba k obnovení certifikátu v případě ztráty přístupu k němu.</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Vložit</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <source>Words copied</source>
        <translation>Slova zkopírována</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Vymazat vše</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Další</translation>
    </message>
</context>
<context>
    <name>ZyrCreateMasterNodeDone</name>
    <message>
        <source>Master node created successfully!</source>
        <translation>Masternode byl úspěšně vytvořen!</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash zkopírován</translation>
    </message>
    <message>
        <source>The hash from the transaction must be sent to the Vorteline team. There are multiple ways to request approval of your node:</source>
        <translation>Hash transakce je nutné zaslat týmu Vorteline. O schválení uzlu můžete požádat několika způsoby:</translation>
    </message>
    <message>
        <source>Vorteline Support group</source>
        <translation>podpory Vorteline</translation>
    </message>
    <message>
        <source>Feedback form</source>
        <translation>formulář zpětné vazby</translation>
    </message>
    <message>
        <source>Vorteline website</source>
        <translation>webu Vorteline</translation>
    </message>
    <message>
        <source>master node</source>
        <translation>masternode</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hotovo</translation>
    </message>
    <message>
        <source>via the administrator in the %1</source>
        <translation>přes administrátora ve skupině %1</translation>
    </message>
    <message>
        <source>by e-mail to %1</source>
        <translation>e-mailem na adresu %1</translation>
    </message>
    <message>
        <source>via this %1 on the %2</source>
        <translation>přes %1 na %2</translation>
    </message>
    <message>
        <source>If using the %1, please specify the topic of your request as %2 and leave a valid e-mail address for the team to contact you.</source>
        <translation>Pokud použijete %1, uveďte jako téma svého požadavku %2 a zanechte platnou e-mailovou adresu, na které vás tým může kontaktovat.</translation>
    </message>
    <message>
        <source>Once the network accepts your node as a master node, the wallet goes on by itself: it creates the order for the validator fee and restarts the node. &quot;Done&quot; shows these steps as they run.</source>
        <translation>Jakmile síť přijme váš uzel jako masternode, peněženka pokračuje sama: vytvoří objednávku poplatku validátora a restartuje uzel. „Hotovo“ ukazuje tyto kroky, jak probíhají.</translation>
    </message>
</context>
<context>
    <name>ZyrCreateOrderMasterNode</name>
    <message>
        <source>Create order</source>
        <translation>Vytvořit příkaz</translation>
    </message>
    <message>
        <source>Value fee</source>
        <translation>Výše poplatku</translation>
    </message>
    <message>
        <source>Select certificate</source>
        <translation>Vyberte certifikát</translation>
    </message>
    <message>
        <source>You must select the certificate that you created when you launched the master node.</source>
        <translation>Musíte vybrat certifikát, který jste vytvořili při spuštění masternode.</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certifikáty</translation>
    </message>
</context>
<context>
    <name>ZyrCreateResultPanel</name>
    <message>
        <source>Wallet created
successfully!</source>
        <translation>Peněženka byla úspěšně
vytvořena!</translation>
    </message>
    <message>
        <source>Creating wallet error</source>
        <translation>Chyba při vytváření peněženky</translation>
    </message>
    <message>
        <source>You can now manage your wallets
in &apos;Wallet controls&apos; menu</source>
        <translation>Nyní můžete spravovat své peněženky
v nabídce &apos;Správa peněženek&apos;</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hotovo</translation>
    </message>
    <message>
        <source>You can now manage your wallets with the settings button on the wallet page.</source>
        <translation>Peněženky nyní můžete spravovat tlačítkem nastavení na stránce peněženky.</translation>
    </message>
</context>
<context>
    <name>ZyrCreateWalletForm</name>
    <message>
        <source>Restore wallet</source>
        <translation>Obnovit peněženku</translation>
    </message>
    <message>
        <source>Create new wallet</source>
        <translation>Vytvořit novou peněženku</translation>
    </message>
    <message>
        <source>Name of wallet</source>
        <translation>Název peněženky</translation>
    </message>
    <message>
        <source>Input name of wallet</source>
        <translation>Zadejte název peněženky</translation>
    </message>
    <message>
        <source>Amount of signatures</source>
        <translation>Počet podpisů</translation>
    </message>
    <message>
        <source>Single signature</source>
        <translation>Jeden podpis</translation>
    </message>
    <message>
        <source>Multi signature</source>
        <translation>Multipodpis</translation>
    </message>
    <message>
        <source>Choose signature type</source>
        <translation>Vyberte typ podpisu</translation>
    </message>
    <message>
        <source>Add signature</source>
        <translation>Přidat podpis</translation>
    </message>
    <message>
        <source>Remove signature</source>
        <translation>Odebrat podpis</translation>
    </message>
    <message>
        <source>Remember the order</source>
        <translation>Zapamatujte si pořadí</translation>
    </message>
    <message>
        <source>The order of signatures is crucial. Ensure you remember and record this sequence accurately.</source>
        <translation>Pořadí podpisů je zásadní. Zapamatujte si ho a přesně si ho zaznamenejte.</translation>
    </message>
    <message>
        <source>Type of wallet</source>
        <translation>Typ peněženky</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standardní</translation>
    </message>
    <message>
        <source>Protected</source>
        <translation>Chráněná</translation>
    </message>
    <message>
        <source>Wallet password</source>
        <translation>Heslo peněženky</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Heslo</translation>
    </message>
    <message>
        <source>Password (Confirmation)</source>
        <translation>Heslo (potvrzení)</translation>
    </message>
    <message>
        <source>Please switch to English keyboard layout</source>
        <translation>Přepněte na anglické rozložení klávesnice</translation>
    </message>
    <message>
        <source>Recovery method</source>
        <translation>Způsob obnovení</translation>
    </message>
    <message>
        <source>24 words</source>
        <translation>24 slov</translation>
    </message>
    <message>
        <source>12 words</source>
        <translation>12 slov</translation>
    </message>
    <message>
        <source>Import from file</source>
        <translation>Importovat ze souboru</translation>
    </message>
    <message>
        <source>Export to file</source>
        <translation>Exportovat do souboru</translation>
    </message>
    <message>
        <source>Wallet Version</source>
        <translation>Verze peněženky</translation>
    </message>
    <message>
        <source>Version 1 (Legacy)</source>
        <translation>Verze 1 (starší)</translation>
    </message>
    <message>
        <source>Version 2 (Enhanced Security)</source>
        <translation>Verze 2 (vyšší zabezpečení)</translation>
    </message>
    <message>
        <source>Wallet storage location</source>
        <translation>Umístění úložiště peněženky</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Peněženka</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Uzel</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Připomínka</translation>
    </message>
    <message>
        <source>I understand that if I enter my
password incorrectly, I will not be
able to restore my wallet</source>
        <translation>Rozumím, že pokud zadám
heslo nesprávně, nebudu
moci obnovit svou peněženku</translation>
    </message>
    <message>
        <source>I understand that if I lose my
password, I will not be able to restore 
my wallet</source>
        <translation>Rozumím, že pokud ztratím
heslo, nebudu moci obnovit 
svou peněženku</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Další</translation>
    </message>
    <message>
        <source>Tick the reminder above to go on.</source>
        <translation>Pro pokračování zaškrtněte upozornění výše.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>The name has reached %1 characters, the most a wallet name holds.</source>
        <translation>Název dosáhl %1 znaků, což je nejvíce, kolik název peněženky pojme.</translation>
    </message>
    <message>
        <source>At most %1 characters.</source>
        <translation>Nejvýše %1 znaků.</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Typ podpisu</translation>
    </message>
</context>
<context>
    <name>ZyrDamagedFileNotice</name>
    <message>
        <source>Damaged file</source>
        <translation>Poškozený soubor</translation>
    </message>
    <message>
        <source>The settings file could not be read whole. It was kept as %1 and the wallet started with the settings it could read.</source>
        <translation>Soubor nastavení nešlo přečíst celý. Byl uložen jako %1 a peněženka se spustila s nastaveními, která šlo přečíst.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read whole, and no copy of it could be kept. The wallet started with the settings it could read.</source>
        <translation>Soubor nastavení %1 nešlo přečíst celý a jeho kopii nešlo uložit. Peněženka se spustila s nastaveními, která šlo přečíst.</translation>
    </message>
    <message>
        <source>The transaction queue file could not be read. It was kept as %1 and the wallet started with an empty queue: the operations waiting in it will not be sent.</source>
        <translation>Soubor fronty transakcí nešlo přečíst. Byl uložen jako %1 a peněženka se spustila s prázdnou frontou: operace, které v ní čekaly, nebudou odeslány.</translation>
    </message>
    <message>
        <source>The transaction queue file %1 could not be read and could not be moved aside. The wallet started with an empty queue.</source>
        <translation>Soubor fronty transakcí %1 nešlo přečíst ani přesunout stranou. Peněženka se spustila s prázdnou frontou.</translation>
    </message>
    <message>
        <source>The history of removed queue operations could not be read. It was kept as %1 and the wallet started a new history.</source>
        <translation>Historii operací odebraných z fronty nešlo přečíst. Byla uložena jako %1 a peněženka začala novou historii.</translation>
    </message>
    <message>
        <source>The history of removed queue operations (%1) could not be read and could not be moved aside. The wallet started a new history.</source>
        <translation>Historii operací odebraných z fronty (%1) nešlo přečíst ani přesunout stranou. Peněženka začala novou historii.</translation>
    </message>
    <message>
        <source>The list of installed dApps could not be read whole. It was kept as %1 and the wallet started with the dApps it could read.</source>
        <translation>Seznam nainstalovaných dApps nešlo přečíst celý. Byl uložen jako %1 a peněženka se spustila s dApps, které šlo přečíst.</translation>
    </message>
    <message>
        <source>The list of installed dApps (%1) could not be read whole, and no copy of it could be kept. The wallet started with the dApps it could read.</source>
        <translation>Seznam nainstalovaných dApps (%1) nešlo přečíst celý a jeho kopii nešlo uložit. Peněženka se spustila s dApps, které šlo přečíst.</translation>
    </message>
    <message>
        <source>The address book could not be read. It was kept in the settings file under the name %1 and the wallet started with an empty address book.</source>
        <translation>Adresář nešlo přečíst. Byl uložen v souboru nastavení pod názvem %1 a peněženka se spustila s prázdným adresářem.</translation>
    </message>
    <message>
        <source>Changes not stored</source>
        <translation>Změny nebyly uloženy</translation>
    </message>
    <message>
        <source>Earlier version&apos;s file kept</source>
        <translation>Soubor dřívější verze ponechán</translation>
    </message>
    <message>
        <source>There is not enough space on the disk to store the wallet&apos;s changes (%1). Nothing was changed in that file: free some space, or changes made now are lost when the wallet ends. Transfers are not queued while they cannot be stored.</source>
        <translation>Na disku není dost místa pro uložení změn peněženky (%1). V tomto souboru se nic nezměnilo: uvolněte místo, jinak se změny provedené nyní po ukončení peněženky ztratí. Převody se nezařazují do fronty, dokud je nelze uložit.</translation>
    </message>
    <message>
        <source>The wallet&apos;s data folder cannot be written to (%1). Changes cannot be stored and are lost when the wallet ends; transfers are not queued while they cannot be stored.</source>
        <translation>Do datové složky peněženky nelze zapisovat (%1). Změny nelze uložit a po ukončení peněženky se ztratí; převody se nezařazují do fronty, dokud je nelze uložit.</translation>
    </message>
    <message>
        <source>The wallet could not write %1. Nothing was changed in that file, and the changes are lost when the wallet ends.</source>
        <translation>Peněženka nemohla zapsat %1. V tomto souboru se nic nezměnilo a změny se po ukončení peněženky ztratí.</translation>
    </message>
    <message>
        <source>A file of an earlier version of the wallet was kept as it was found, as %1. Anything this version could not take over is in that copy only.</source>
        <translation>Soubor dřívější verze peněženky byl ponechán tak, jak byl nalezen, jako %1. Co tato verze nemohla převzít, je jen v této kopii.</translation>
    </message>
    <message>
        <source>Unfinished save kept</source>
        <translation>Nedokončené uložení ponecháno</translation>
    </message>
    <message>
        <source>A save that was cut off had already written a whole file (a wallet or a key). It was kept as it was, as %1: if the file it was meant to replace is older, this copy holds the newer one. Nothing was deleted.</source>
        <translation>Přerušené uložení už zapsalo celý soubor (peněženku nebo klíč). Byl ponechán tak, jak byl, jako %1: je-li soubor, který měl nahradit, starší, tato kopie obsahuje novější. Nic nebylo smazáno.</translation>
    </message>
    <message>
        <source>Files not private</source>
        <translation>Soubory nejsou soukromé</translation>
    </message>
    <message>
        <source>The folder %1 is on a disk that cannot keep files private (it does not store file permissions, as on a FAT memory stick). The wallet&apos;s files there are stored, but other users of this computer may be able to read them.</source>
        <translation>Složka %1 je na disku, který nedokáže udržet soubory soukromé (neukládá oprávnění souborů, jako paměťová karta s FAT). Soubory peněženky jsou tam uloženy, ale ostatní uživatelé tohoto počítače je mohou číst.</translation>
    </message>
    <message>
        <source>Newer version&apos;s file kept</source>
        <translation>Soubor novější verze uschován</translation>
    </message>
    <message>
        <source>A file written by a newer version of the wallet was kept as it was found, as %1, before this version wrote over it. What this version does not know of it is in that copy.</source>
        <translation>Soubor zapsaný novější verzí peněženky byl uschován tak, jak byl nalezen, jako %1, než jej tato verze přepsala. Co tato verze nezná, je v této kopii.</translation>
    </message>
</context>
<context>
    <name>ZyrDappsNetworkManager</name>
    <message>
        <source>Not a dApp archive name</source>
        <translation>Nejde o název archivu dApp</translation>
    </message>
    <message>
        <source>The download path is not a plain file</source>
        <translation>Cesta pro stažení není běžný soubor</translation>
    </message>
    <message>
        <source>Failed to open file for writing: %1</source>
        <translation>Soubor se nepodařilo otevřít pro zápis: %1</translation>
    </message>
    <message>
        <source>Unexpected reply %1 from the repository</source>
        <translation>Neočekávaná odpověď %1 z repozitáře</translation>
    </message>
    <message>
        <source>Archive larger than the allowed size</source>
        <translation>Archiv je větší než povolená velikost</translation>
    </message>
    <message>
        <source>The repository sent more than the announced length</source>
        <translation>Repozitář odeslal více dat, než ohlásil</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>Zápis %1 se nezdařil</translation>
    </message>
    <message>
        <source>Transfer ended at %1 of %2 bytes</source>
        <translation>Přenos skončil na %1 z %2 bajtů</translation>
    </message>
    <message numerus="yes">
        <source>Download failed after %n attempts</source>
        <translation>
            <numerusform>Stahování selhalo po %n pokusu</numerusform>
            <numerusform>Stahování selhalo po %n pokusech</numerusform>
            <numerusform>Stahování selhalo po %n pokusech</numerusform>
        </translation>
    </message>
    <message>
        <source>No data from the repository</source>
        <translation>Žádná data z repozitáře</translation>
    </message>
</context>
<context>
    <name>ZyrDataFolderCheck</name>
    <message>
        <source>the folder %1 belongs to the user &quot;%2&quot;, not to you: move it away or make it yours (chown), then start again</source>
        <translation>složka %1 patří uživateli „%2“, ne vám: přesuňte ji jinam nebo ji převeďte na sebe (chown) a spusťte znovu</translation>
    </message>
    <message>
        <source>the folder %1 can be changed by other users (its mode is %2): make it writable by you alone (chmod go-w), then start again</source>
        <translation>složku %1 mohou měnit jiní uživatelé (její práva jsou %2): nastavte, aby do ní mohli zapisovat jen vy (chmod go-w), a spusťte znovu</translation>
    </message>
    <message>
        <source>the folder %1 cannot be examined (%2), so whose it is cannot be told</source>
        <translation>složku %1 nelze prozkoumat (%2), takže nelze zjistit, komu patří</translation>
    </message>
    <message>
        <source>%1 is not a folder: move it away, then start again</source>
        <translation>%1 není složka: přesuňte ji jinam a spusťte znovu</translation>
    </message>
    <message>
        <source>the folder %1 belongs to the user &quot;%2&quot;: started as root with another user&apos;s home: start it as that user</source>
        <translation>složka %1 patří uživateli &quot;%2&quot;: spuštěno jako root s domovskou složkou jiného uživatele: spusťte ji jako tento uživatel</translation>
    </message>
</context>
<context>
    <name>ZyrDateWorker</name>
    <message>
        <source>Yesterday</source>
        <translation>Včera</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Dnes</translation>
    </message>
</context>
<context>
    <name>ZyrDefaultUIFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Odeslat na:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Poplatek za službu:</translation>
    </message>
</context>
<context>
    <name>ZyrDexScreen</name>
    <message>
        <source>Network</source>
        <translation>Síť</translation>
    </message>
    <message>
        <source>No wallet selected</source>
        <translation>Není vybrána žádná peněženka</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Podpora</translation>
    </message>
</context>
<context>
    <name>ZyrDiagnosticScreen</name>
    <message>
        <source>Diagnostic data is loading...</source>
        <translation>Načítání diagnostických dat...</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnostika</translation>
    </message>
    <message>
        <source>Last update: </source>
        <translation>Aktualizováno: </translation>
    </message>
    <message>
        <source>MAC address: </source>
        <translation>MAC adresa: </translation>
    </message>
    <message>
        <source>System uptime: </source>
        <translation>Doba běhu systému: </translation>
    </message>
    <message>
        <source>Wallet uptime: </source>
        <translation>Doba běhu peněženky: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>Zatížení CPU: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Využití paměti: </translation>
    </message>
    <message>
        <source>Memory: </source>
        <translation>Paměť: </translation>
    </message>
    <message>
        <source>Memory free: </source>
        <translation>Volná paměť: </translation>
    </message>
    <message>
        <source>Node version: </source>
        <translation>Verze uzlu: </translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Doba běhu uzlu: </translation>
    </message>
    <message>
        <source>Node status: </source>
        <translation>Stav uzlu: </translation>
    </message>
    <message>
        <source>Node RSS: </source>
        <translation>RSS uzlu: </translation>
    </message>
    <message>
        <source>Log size: </source>
        <translation>Velikost logu: </translation>
    </message>
    <message>
        <source>DB size: </source>
        <translation>Velikost DB: </translation>
    </message>
    <message>
        <source>Chain size: </source>
        <translation>Velikost řetězce: </translation>
    </message>
    <message>
        <source>The node&apos;s diagnostic tool on this computer does not answer. The wallet keeps trying; check that the tool is installed and running.</source>
        <translation>Diagnostický nástroj uzlu na tomto počítači neodpovídá. Peněženka to zkouší dál; zkontrolujte, že je nástroj nainstalován a spuštěn.</translation>
    </message>
</context>
<context>
    <name>ZyrDiagnosticTopPanel</name>
    <message>
        <source>System information:</source>
        <translation>Informace o systému:</translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Doba běhu uzlu: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Využití paměti: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>Zatížení CPU: </translation>
    </message>
    <message>
        <source>Diagtool is connected. Data sharing is in progress.</source>
        <translation>Diagtool je připojen. Probíhá sdílení dat.</translation>
    </message>
    <message>
        <source>Diagtool is not connected. The data will not be updated.</source>
        <translation>Diagtool není připojen. Data nebudou aktualizována.</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Více</translation>
    </message>
    <message>
        <source>Send System Information</source>
        <translation>Odeslat informace o systému</translation>
    </message>
</context>
<context>
    <name>ZyrExportPopup</name>
    <message>
        <source>Vorteline node logs</source>
        <translation>Logy uzlu Vorteline</translation>
    </message>
    <message>
        <source>Wallet logs</source>
        <translation>Logy peněženky</translation>
    </message>
    <message>
        <source>Logs exported</source>
        <translation>Logy exportovány</translation>
    </message>
    <message>
        <source>Fail exported logs</source>
        <translation>Export logů selhal</translation>
    </message>
    <message>
        <source>Export failure logs</source>
        <translation>Exportovat logy chyb</translation>
    </message>
    <message>
        <source>Select type of logs</source>
        <translation>Vyberte typ logů</translation>
    </message>
    <message>
        <source>Export </source>
        <translation>Exportovat </translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textové soubory (*.txt)</translation>
    </message>
    <message>
        <source>Log files (*.log)</source>
        <translation>Soubory logů (*.log)</translation>
    </message>
</context>
<context>
    <name>ZyrFiles</name>
    <message>
        <source>There is not enough space on the disk. Nothing was changed.</source>
        <translation>Na disku není dost místa. Nic se nezměnilo.</translation>
    </message>
    <message>
        <source>The folder cannot be written to. Nothing was changed.</source>
        <translation>Do složky nelze zapisovat. Nic se nezměnilo.</translation>
    </message>
    <message>
        <source>The file could not be written (%1). Nothing was changed.</source>
        <translation>Soubor nelze zapsat (%1). Nic se nezměnilo.</translation>
    </message>
    <message>
        <source>The file could not be written whole (%1); it may hold part of the change.</source>
        <translation>Soubor se nepodařilo zapsat celý (%1); může obsahovat část změny.</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryRightPanel</name>
    <message>
        <source>All statuses</source>
        <translation>Všechny stavy</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Čeká</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Odesláno</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Přijato</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Celé období</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Dnes</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Včera</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Minulý týden</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stav</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Období</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Síť</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Sítě</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Vše</translation>
    </message>
    <message>
        <source>Status filter</source>
        <translation>Filtr stavu</translation>
    </message>
    <message>
        <source>Period filter</source>
        <translation>Filtr období</translation>
    </message>
    <message>
        <source>Network filter</source>
        <translation>Filtr sítě</translation>
    </message>
    <message>
        <source>Error or declined</source>
        <translation>Chyba nebo zamítnuto</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryRightPanelInfoTx</name>
    <message>
        <source>Transaction details</source>
        <translation>Podrobnosti transakce</translation>
    </message>
    <message>
        <source>Close the transaction details</source>
        <translation>Zavřít podrobnosti transakce</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryScreen</name>
    <message>
        <source>Shows the transaction&apos;s details</source>
        <translation>Zobrazí podrobnosti transakce</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Časové razítko:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Hodnota zkopírována</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Odebrat</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Průzkumník</translation>
    </message>
    <message>
        <source>Scroll down to load more...</source>
        <translation>Posuňte dolů pro načtení dalších...</translation>
    </message>
    <message>
        <source>History data loading...</source>
        <translation>Načítání dat historie...</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Odemknout peněženku</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Celé období</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Dnes</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Včera</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Minulý týden</translation>
    </message>
    <message>
        <source>Timestamp: </source>
        <translation>Časové razítko: </translation>
    </message>
    <message>
        <source>There are no transactions yet</source>
        <translation>Zatím nejsou žádné transakce</translation>
    </message>
    <message>
        <source>History loading...</source>
        <translation>Načítání historie...</translation>
    </message>
    <message>
        <source>Loading the oldest entries...</source>
        <translation>Načítání nejstarších záznamů...</translation>
    </message>
    <message>
        <source>Go to the oldest</source>
        <translation>Přejít na nejstarší</translation>
    </message>
    <message>
        <source>Copy the amount</source>
        <translation>Kopírovat částku</translation>
    </message>
    <message>
        <source>Copy the exchanged amount</source>
        <translation>Kopírovat směněnou částku</translation>
    </message>
    <message>
        <source>Remove from the queue</source>
        <translation>Odebrat z fronty</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Otevřít v průzkumníku</translation>
    </message>
    <message>
        <source>Period filter</source>
        <translation>Filtr období</translation>
    </message>
    <message numerus="yes">
        <source>%n operation(s) waiting in the queue to go out</source>
        <translation>
            <numerusform>%n operace čeká ve frontě na odeslání</numerusform>
            <numerusform>%n operace čekají ve frontě na odeslání</numerusform>
            <numerusform>%n operací čeká ve frontě na odeslání</numerusform>
        </translation>
    </message>
    <message>
        <source>No transactions match the filter</source>
        <translation>Filtru neodpovídají žádné transakce</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTab</name>
    <message>
        <source>Search</source>
        <translation>Hledat</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Transakce</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Odemknout peněženku</translation>
    </message>
    <message>
        <source>Search transactions</source>
        <translation>Hledat transakce</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTexts</name>
    <message>
        <source>Sent</source>
        <translation>Odesláno</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Přijato</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Čeká</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Ve frontě</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Chyba</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Zamítnuto</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Směna</translation>
    </message>
    <message>
        <source>Order create</source>
        <translation>Vytvoření příkazu</translation>
    </message>
    <message>
        <source>Order cancel</source>
        <translation>Zrušení příkazu</translation>
    </message>
    <message>
        <source>Poll Create</source>
        <translation>Nové hlasování</translation>
    </message>
    <message>
        <source>Poll Vote</source>
        <translation>Hlas v hlasování</translation>
    </message>
    <message>
        <source>Vote</source>
        <translation>Hlas</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Neznámé</translation>
    </message>
    <message>
        <source>fee: </source>
        <translation>poplatek: </translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Síť</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>TX hash</source>
        <translation>Hash TX</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash zkopírován</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stav</translation>
    </message>
    <message>
        <source>TX status</source>
        <translation>Stav TX</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Čas</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stav</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Od</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Komu</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Sent to exchange</source>
        <translation>Odesláno na směnu</translation>
    </message>
    <message>
        <source>Received from exchange</source>
        <translation>Přijato ze směny</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Hodnota</translation>
    </message>
    <message>
        <source>Deposited</source>
        <translation>Vloženo</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>Spálení</translation>
    </message>
    <message>
        <source>Validator fee</source>
        <translation>Poplatek validátoru</translation>
    </message>
    <message>
        <source>Network fee</source>
        <translation>Síťový poplatek</translation>
    </message>
    <message>
        <source>Service fee</source>
        <translation>Poplatek za službu</translation>
    </message>
    <message>
        <source>Total fee</source>
        <translation>Celkový poplatek</translation>
    </message>
    <message>
        <source>Atom</source>
        <translation>Atom</translation>
    </message>
    <message>
        <source>Atom copied</source>
        <translation>Atom zkopírován</translation>
    </message>
    <message>
        <source>Network fee: </source>
        <translation>Síťový poplatek: </translation>
    </message>
    <message>
        <source>Validator fee: </source>
        <translation>Poplatek validátoru: </translation>
    </message>
    <message>
        <source>Service fee: </source>
        <translation>Poplatek za službu: </translation>
    </message>
    <message>
        <source>Total fee: </source>
        <translation>Celkový poplatek: </translation>
    </message>
    <message>
        <source>Deposited: </source>
        <translation>Vloženo: </translation>
    </message>
    <message>
        <source>Burning: </source>
        <translation>Spálení: </translation>
    </message>
    <message>
        <source>no fee: nothing was sent</source>
        <translation>bez poplatku: nic nebylo odesláno</translation>
    </message>
    <message>
        <source>Not confirmed: the node does not answer</source>
        <translation>Nepotvrzeno: uzel neodpovídá</translation>
    </message>
    <message>
        <source>none: nothing was sent</source>
        <translation>žádný: nic nebylo odesláno</translation>
    </message>
    <message>
        <source>no fee was charged</source>
        <translation>žádný poplatek nebyl stržen</translation>
    </message>
    <message>
        <source>Not confirmed: the node answers with an error (&quot;%1&quot;)</source>
        <translation>Nepotvrzeno: uzel odpovídá chybou („%1“)</translation>
    </message>
    <message>
        <source>none: no fee was charged</source>
        <translation>žádný: poplatek nebyl stržen</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTopPanel</name>
    <message>
        <source>All statuses</source>
        <translation>Všechny stavy</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Čeká</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Odesláno</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Přijato</translation>
    </message>
    <message>
        <source>Status filter</source>
        <translation>Filtr stavu</translation>
    </message>
    <message>
        <source>Error or declined</source>
        <translation>Chyba nebo zamítnuto</translation>
    </message>
</context>
<context>
    <name>ZyrImageFiles</name>
    <message>
        <source>File not found: %1</source>
        <translation>Soubor nenalezen: %1</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a FIFO, a socket, a device or a folder), so it was not read. Choose an image file.</source>
        <translation>%1 není běžný soubor (FIFO, soket, zařízení nebo složka), proto nebyl načten. Vyberte soubor obrázku.</translation>
    </message>
    <message>
        <source>Image file is too large (over %1 MiB): %2</source>
        <translation>Soubor obrázku je příliš velký (přes %1 MiB): %2</translation>
    </message>
    <message>
        <source>Image is too large (over %1 megapixels): %2</source>
        <translation>Obrázek je příliš velký (přes %1 megapixelů): %2</translation>
    </message>
    <message>
        <source>Failed to load image: %1</source>
        <translation>Obrázek se nepodařilo načíst: %1</translation>
    </message>
    <message>
        <source>The image %1 could not be read: %2</source>
        <translation>Obrázek %1 nelze přečíst: %2</translation>
    </message>
</context>
<context>
    <name>ZyrIsMasterNodeScreen</name>
    <message>
        <source>Status:</source>
        <translation>Stav:</translation>
    </message>
    <message>
        <source>Master Node is not active</source>
        <translation>Masternode není aktivní</translation>
    </message>
    <message>
        <source>Public key:</source>
        <translation>Veřejný klíč:</translation>
    </message>
    <message>
        <source>Node address:</source>
        <translation>Adresa uzlu:</translation>
    </message>
    <message>
        <source>Node IP:</source>
        <translation>IP uzlu:</translation>
    </message>
    <message>
        <source>Node port:</source>
        <translation>Port uzlu:</translation>
    </message>
    <message>
        <source>Stake amount:</source>
        <translation>Výše stake:</translation>
    </message>
    <message>
        <source>Transaction hash of stake:</source>
        <translation>Hash transakce stake:</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet address:</source>
        <translation>Adresa peněženky:</translation>
    </message>
    <message>
        <source>Stake wallet name:</source>
        <translation>Název peněženky stake:</translation>
    </message>
    <message>
        <source>Stake wallet address:</source>
        <translation>Adresa peněženky stake:</translation>
    </message>
    <message>
        <source>Availability of order:</source>
        <translation>Dostupnost příkazu:</translation>
    </message>
    <message>
        <source>Node presence in list:</source>
        <translation>Uzel v seznamu:</translation>
    </message>
    <message>
        <source>Node weight:</source>
        <translation>Váha uzlu:</translation>
    </message>
    <message>
        <source>Node status:</source>
        <translation>Stav uzlu:</translation>
    </message>
    <message>
        <source>Blocks signed:</source>
        <translation>Podepsané bloky:</translation>
    </message>
    <message>
        <source>Total Rewards:</source>
        <translation>Odměny celkem:</translation>
    </message>
    <message>
        <source>Total Blocks in the Network:</source>
        <translation>Celkem bloků v síti:</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>Masternode</translation>
    </message>
    <message>
        <source>Copy node info</source>
        <translation>Kopírovat údaje uzlu</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Hodnota zkopírována</translation>
    </message>
    <message>
        <source>Validator</source>
        <translation>Validátor</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Kopírovat: %1</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsList</name>
    <message>
        <source>There are no transactions yet</source>
        <translation>Zatím nejsou žádné transakce</translation>
    </message>
    <message>
        <source>Timestamp: </source>
        <translation>Časové razítko: </translation>
    </message>
    <message>
        <source>fee: </source>
        <translation>poplatek: </translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Průzkumník</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Offline: the last known entries</source>
        <translation>Offline: poslední známé záznamy</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Otevřít v průzkumníku</translation>
    </message>
    <message>
        <source>Dismiss all failed</source>
        <translation>Odstranit všechny neúspěšné</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsMasterNode</name>
    <message>
        <source>Last actions</source>
        <translation>Poslední akce</translation>
    </message>
    <message>
        <source>Last Actions data loading...</source>
        <translation>Načítání posledních akcí...</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Zamítnuto</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Časové razítko:</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsScreen</name>
    <message>
        <source>Last Actions data loading...</source>
        <translation>Načítání posledních akcí...</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Obnovit</translation>
    </message>
    <message>
        <source>There are no transactions yet</source>
        <translation>Zatím nejsou žádné transakce</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Časové razítko:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Hodnota zkopírována</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Podrobnosti</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Odebrat</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Průzkumník</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Offline: the last known entries</source>
        <translation>Offline: poslední známé záznamy</translation>
    </message>
    <message>
        <source>Refresh the last actions</source>
        <translation>Obnovit poslední akce</translation>
    </message>
    <message>
        <source>Copy the amount</source>
        <translation>Kopírovat částku</translation>
    </message>
    <message>
        <source>Copy the exchanged amount</source>
        <translation>Kopírovat směněnou částku</translation>
    </message>
    <message>
        <source>Remove from the queue</source>
        <translation>Odebrat z fronty</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Otevřít v průzkumníku</translation>
    </message>
    <message>
        <source>Dismiss all failed</source>
        <translation>Odstranit všechny neúspěšné</translation>
    </message>
</context>
<context>
    <name>ZyrLoaderMasterNodeRightPanel</name>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorovat</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Opakovat</translation>
    </message>
</context>
<context>
    <name>ZyrLogsRightPanel</name>
    <message>
        <source>Command History</source>
        <translation>Historie příkazů</translation>
    </message>
    <message>
        <source>Refresh history</source>
        <translation>Obnovit historii</translation>
    </message>
    <message>
        <source>Recent command executions</source>
        <translation>Nedávno provedené příkazy</translation>
    </message>
    <message>
        <source>No command history yet</source>
        <translation>Zatím žádná historie příkazů</translation>
    </message>
    <message>
        <source>Commands will appear here as they execute</source>
        <translation>Příkazy se zde zobrazí při svém provádění</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Neznámé</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Čeká</translation>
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
        <translation>Načítání logů...</translation>
    </message>
    <message>
        <source>Wallet logs</source>
        <translation>Logy peněženky</translation>
    </message>
    <message>
        <source>Vorteline node logs</source>
        <translation>Logy uzlu Vorteline</translation>
    </message>
    <message>
        <source>Pause updates</source>
        <translation>Zastavit aktualizace</translation>
    </message>
    <message>
        <source>Resume updates</source>
        <translation>Obnovit aktualizace</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Zkopírováno do schránky</translation>
    </message>
    <message>
        <source>Copy the line</source>
        <translation>Kopírovat řádek</translation>
    </message>
</context>
<context>
    <name>ZyrLogsTopPanel</name>
    <message>
        <source>Export failure logs</source>
        <translation>Exportovat logy chyb</translation>
    </message>
    <message>
        <source>Export failure logs to file</source>
        <translation>Exportovat logy chyb do souboru</translation>
    </message>
</context>
<context>
    <name>ZyrMainApplicationWindow</name>
    <message>
        <source>Vorteline website</source>
        <translation>Web Vorteline</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Peněženka</translation>
    </message>
    <message>
        <source>DEX OLD</source>
        <translation>STARÝ DEX</translation>
    </message>
    <message>
        <source>DEX</source>
        <translation>DEX</translation>
    </message>
    <message>
        <source>TX explorer</source>
        <translation>Průzkumník TX</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokeny</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certifikáty</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Příkazy</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Konzole</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Logy</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>Masternode</translation>
    </message>
    <message>
        <source>dApps</source>
        <translation>dApp</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnostika</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>On this system the node is installed outside the wallet; no installer is offered here.</source>
        <translation>V tomto systému se uzel instaluje mimo peněženku; instalátor zde není nabízen.</translation>
    </message>
    <message>
        <source>Node latest supported version is installed</source>
        <translation>Je nainstalována nejnovější podporovaná verze uzlu</translation>
    </message>
    <message>
        <source>You&apos;re using the most up-to-date version of node.</source>
        <translation>Používáte nejnovější verzi uzlu.</translation>
    </message>
    <message>
        <source>Current node version is unsupported</source>
        <translation>Aktuální verze uzlu není podporována</translation>
    </message>
    <message>
        <source>Incompatible node version</source>
        <translation>Nekompatibilní verze uzlu</translation>
    </message>
    <message>
        <source>Node new version is available</source>
        <translation>Je k dispozici nová verze uzlu</translation>
    </message>
    <message>
        <source>Vorteline node is missing</source>
        <translation>Chybí uzel Vorteline</translation>
    </message>
    <message>
        <source>Your device is missing vorteline-node. Click &quot;Download&quot; to download the latest supported version, or switch to the Remote or Light mode.</source>
        <translation>Ve vašem zařízení chybí vorteline-node. Klikněte na &quot;Stáhnout&quot; a stáhněte nejnovější podporovanou verzi, nebo přepněte na vzdálený uzel či odlehčený režim.</translation>
    </message>
    <message>
        <source>No vorteline-node was found on this computer.</source>
        <translation>Na tomto počítači nebyl nalezen vorteline-node.</translation>
    </message>
    <message>
        <source>Install the node with your system&apos;s tools, or switch to the Remote or Light mode.</source>
        <translation>Nainstalujte uzel pomocí nástrojů systému nebo přepněte na vzdálený uzel či odlehčený režim.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualizovat</translation>
    </message>
    <message>
        <source>Downgrade</source>
        <translation>Snížit verzi</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Stáhnout</translation>
    </message>
    <message>
        <source>Switch mode</source>
        <translation>Přepnout režim</translation>
    </message>
    <message>
        <source>Local node</source>
        <translation>Místní uzel</translation>
    </message>
    <message>
        <source>Remote node</source>
        <translation>Vzdálený uzel</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>Odlehčený režim</translation>
    </message>
    <message>
        <source>Lost connection to the Node. Reconnecting...</source>
        <translation>Spojení s uzlem bylo ztraceno. Opětovné připojování...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Wallet update</source>
        <translation>Aktualizace peněženky</translation>
    </message>
    <message>
        <source>Duplicate wallets</source>
        <translation>Duplicitní peněženky</translation>
    </message>
    <message>
        <source>Current version: </source>
        <translation>Aktuální verze: </translation>
    </message>
    <message>
        <source>Last version: </source>
        <translation>Poslední verze: </translation>
    </message>
    <message>
        <source>You have the latest version installed.</source>
        <translation>Máte nainstalovanou nejnovější verzi.</translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation>Žádost o připojení</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Úspěch</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Zrušeno</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Transakce</translation>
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
        <translation>Potvrdit transakci</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Potvrdit</translation>
    </message>
    <message>
        <source>Duplicate wallets: </source>
        <translation>Duplicitní peněženky: </translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Sítě</translation>
    </message>
    <message>
        <source>Connected dApps</source>
        <translation>Připojené dApp</translation>
    </message>
    <message>
        <source>dApp Request</source>
        <translation>Požadavek dApp</translation>
    </message>
    <message>
        <source>State: </source>
        <translation>Stav: </translation>
    </message>
    <message>
        <source>Active links: </source>
        <translation>Aktivní spojení: </translation>
    </message>
    <message>
        <source> of </source>
        <translation> z </translation>
    </message>
    <message>
        <source>Sync network</source>
        <translation>Synchronizace sítě</translation>
    </message>
    <message>
        <source>Your current node version %1 is not compatible. Please update to the latest supported version to continue.</source>
        <translation>Vaše aktuální verze uzlu %1 není kompatibilní. Pro pokračování aktualizujte na nejnovější podporovanou verzi.</translation>
    </message>
    <message>
        <source>You&apos;re using version %1, which isn&apos;t tested with this application and may cause issues.</source>
        <translation>Používáte verzi %1, která s touto aplikací nebyla testována a může způsobit potíže.</translation>
    </message>
    <message>
        <source>Downgrade to a compatible version?</source>
        <translation>Přejít na kompatibilní verzi?</translation>
    </message>
    <message>
        <source>You&apos;re using version %1. Version %2 is now available!</source>
        <translation>Používáte verzi %1. Je k dispozici verze %2!</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Připojení odmítnuto</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Peněženky</translation>
    </message>
    <message>
        <source>Current wallet</source>
        <translation>Aktuální peněženka</translation>
    </message>
    <message>
        <source>dApp connections</source>
        <translation>Připojení dApp</translation>
    </message>
    <message>
        <source>The dApp could not be loaded. It may be corrupted or incompatible.</source>
        <translation>dApp nelze načíst. Může být poškozená nebo nekompatibilní.</translation>
    </message>
    <message>
        <source>Connection to the node</source>
        <translation>Spojení s uzlem</translation>
    </message>
</context>
<context>
    <name>ZyrMainMasterNodeScreen</name>
    <message>
        <source>What is needed to set up a master node?</source>
        <translation>Co je potřeba k nastavení masternode?</translation>
    </message>
    <message>
        <source>— A machine that will stay running 24/7</source>
        <translation>— Počítač, který bude běžet 24/7</translation>
    </message>
    <message>
        <source>A home PC, a VPS or a Raspberry Pi will be suitable.
A mechanism has been developed to track the participation of master nodes in the consensus, which takes into account inaccessible nodes at the time of voting. Despite this, your node must be online 24/7, otherwise it will not earn validators fees.</source>
        <translation>Vhodný bude domácí počítač, VPS nebo Raspberry Pi.
Byl vyvinut mechanismus sledování účasti masternodů na konsenzu, který zohledňuje uzly nedostupné v době hlasování. Přesto musí být váš uzel online 24/7, jinak nebude získávat poplatky validátorů.</translation>
    </message>
    <message>
        <source>— A public IP address</source>
        <translation>— Veřejná IP adresa</translation>
    </message>
    <message>
        <source>While it is possible to use a private IP address, this will complicate the maintenance process. In the case of a private one, tracking of IP address changes will be required, as well as timely updates to the public node list. Otherwise, the node will not participate in consensus and will not earn validators fees.</source>
        <translation>Použít soukromou IP adresu je možné, ale zkomplikuje to údržbu. U soukromé adresy bude nutné sledovat změny IP adresy a včas aktualizovat veřejný seznam uzlů. Jinak se uzel nebude účastnit konsenzu a nebude získávat poplatky validátorů.</translation>
    </message>
    <message>
        <source>— IPv4 protocol</source>
        <translation>— Protokol IPv4</translation>
    </message>
    <message>
        <source>The option to use an IP address with IPv6 protocol will be implemented in the future.</source>
        <translation>Možnost použít IP adresu s protokolem IPv6 bude implementována v budoucnu.</translation>
    </message>
    <message>
        <source>— Your wallet balance must have</source>
        <translation>— Zůstatek vaší peněženky musí obsahovat</translation>
    </message>
    <message>
        <source>Start Master Node</source>
        <translation>Spustit masternode</translation>
    </message>
    <message>
        <source>A registration is under way: follow it, retry or cancel it in its panel.</source>
        <translation>Probíhá registrace: sledujte ji, opakujte nebo zrušte v jejím panelu.</translation>
    </message>
    <message>
        <source>No node is installed on this computer, and a Master Node runs on one: install the node, then start here.</source>
        <translation>Na tomto počítači není nainstalován žádný uzel a Master Node na něm běží: nainstalujte uzel a pak spusťte zde.</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodeNotFoundPopup</name>
    <message>
        <source>Master Node Not Found</source>
        <translation>Masternode nenalezen</translation>
    </message>
    <message>
        <source>Your master node was not found in the list of master nodes. This may indicate that the node is inactive or has been removed from the network.

If you did not request this action, please contact technical support.</source>
        <translation>Váš masternode nebyl nalezen v seznamu masternodů. To může znamenat, že je uzel neaktivní nebo byl ze sítě odebrán.

Pokud jste tuto akci nepožadovali, kontaktujte technickou podporu.</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresa:</translation>
    </message>
    <message>
        <source>TX hash:</source>
        <translation>Hash TX:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Hodnota zkopírována</translation>
    </message>
    <message>
        <source>Delete Master Node</source>
        <translation>Smazat masternode</translation>
    </message>
    <message>
        <source>Copy the TX hash</source>
        <translation>Kopírovat hash transakce</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodePage</name>
    <message>
        <source>Success</source>
        <translation>Úspěch</translation>
    </message>
    <message>
        <source>Not a success</source>
        <translation>Neúspěch</translation>
    </message>
    <message>
        <source>Order created</source>
        <translation>Příkaz vytvořen</translation>
    </message>
    <message>
        <source>Not created</source>
        <translation>Nevytvořeno</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodeScreen</name>
    <message>
        <source>Checking %1... %2/%3</source>
        <translation>Kontrola %1... %2/%3</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualizovat</translation>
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
        <translation>Nesprávná cesta k certifikátu</translation>
    </message>
    <message>
        <source>Invalid source or destination path</source>
        <translation>Neplatná zdrojová nebo cílová cesta</translation>
    </message>
    <message>
        <source>Source certificate file does not exist</source>
        <translation>Zdrojový soubor certifikátu neexistuje</translation>
    </message>
    <message>
        <source>Cannot create destination directory</source>
        <translation>Nelze vytvořit cílovou složku</translation>
    </message>
    <message>
        <source>Destination file already exists</source>
        <translation>Cílový soubor již existuje</translation>
    </message>
    <message>
        <source>Failed to copy certificate</source>
        <translation>Certifikát se nepodařilo zkopírovat</translation>
    </message>
    <message>
        <source>The certificate name is not specified.</source>
        <translation>Název certifikátu není zadán.</translation>
    </message>
    <message>
        <source>Certificate name already exists</source>
        <translation>Certifikát s tímto názvem již existuje</translation>
    </message>
</context>
<context>
    <name>ZyrModuleDex</name>
    <message>
        <source>Error. Network not found</source>
        <translation>Chyba. Síť nenalezena</translation>
    </message>
    <message>
        <source>Error. The Network and the Validate fee have different ticker</source>
        <translation>Chyba. Síť a poplatek validátoru mají odlišný ticker</translation>
    </message>
    <message>
        <source>Error. It is not possible to pay fees</source>
        <translation>Chyba. Poplatky nelze zaplatit</translation>
    </message>
    <message>
        <source>Error. It is not possible to pay</source>
        <translation>Chyba. Platbu nelze provést</translation>
    </message>
</context>
<context>
    <name>ZyrModuleDexLightPanel</name>
    <message>
        <source>Error. Enter the amount and the rate as numbers</source>
        <translation>Chyba. Zadejte množství a kurz jako čísla</translation>
    </message>
</context>
<context>
    <name>ZyrModuleMasterNode</name>
    <message>
        <source>false</source>
        <translation>ne</translation>
    </message>
    <message>
        <source>true</source>
        <translation>ano</translation>
    </message>
    <message>
        <source>active</source>
        <translation>aktivní</translation>
    </message>
    <message>
        <source>no active</source>
        <translation>neaktivní</translation>
    </message>
</context>
<context>
    <name>ZyrModuleQrScanner</name>
    <message>
        <source>QR code does not contain a valid wallet address</source>
        <translation>QR kód neobsahuje platnou adresu peněženky</translation>
    </message>
</context>
<context>
    <name>ZyrModuleSrvDex</name>
    <message>
        <source>Failed to get pairs data</source>
        <translation>Nepodařilo se získat data párů</translation>
    </message>
    <message>
        <source>Missing required parameters</source>
        <translation>Chybí povinné parametry</translation>
    </message>
    <message>
        <source>Empty response from node</source>
        <translation>Prázdná odpověď od uzlu</translation>
    </message>
    <message>
        <source>The node did not accept the transaction</source>
        <translation>Uzel transakci nepřijal</translation>
    </message>
</context>
<context>
    <name>ZyrModuleWallet</name>
    <message>
        <source>No seed phrase or recovery file</source>
        <translation>Chybí seed fráze nebo soubor pro obnovení</translation>
    </message>
    <message>
        <source>Remove error</source>
        <translation>Chyba odebrání</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Poplatek nenalezen</translation>
    </message>
    <message>
        <source>Transfer error</source>
        <translation>Chyba převodu</translation>
    </message>
    <message>
        <source>Invalid amount</source>
        <translation>Neplatná částka</translation>
    </message>
    <message>
        <source>Invalid amount: at most %1 digits after the decimal point</source>
        <translation>Neplatná částka: nejvýše %1 číslic za desetinnou tečkou</translation>
    </message>
</context>
<context>
    <name>ZyrModuleWeb3</name>
    <message>
        <source>This connection request is no longer waiting (the dApp sent newer ones, or it went away). Connect again from the dApp.</source>
        <translation>Tato žádost o připojení už nečeká (dApp poslala novější nebo odešla). Připojte se znovu z dApp.</translation>
    </message>
    <message>
        <source>The site stopped waiting: nothing was sent</source>
        <translation>Stránka přestala čekat: nic nebylo odesláno</translation>
    </message>
    <message>
        <source>%1 stopped waiting: nothing was sent</source>
        <translation>%1 přestal čekat: nic nebylo odesláno</translation>
    </message>
    <message>
        <source>The site stopped waiting: it was not connected</source>
        <translation>Stránka přestala čekat: nebyla připojena</translation>
    </message>
    <message>
        <source>%1 stopped waiting: it was not connected</source>
        <translation>%1 přestal čekat: nebyl připojen</translation>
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
        <translation>Meziřetězcový most pro síť Vorteline</translation>
    </message>
    <message>
        <source>Vorteline WebDex</source>
        <translation>Vorteline WebDex</translation>
    </message>
    <message>
        <source>Decentralized exchange for Vorteline Network</source>
        <translation>Decentralizovaná burza pro síť Vorteline</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be the name of a dApp.</source>
        <translation>„%1“ nemůže být názvem dApp.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Soubor nelze přečíst.</translation>
    </message>
    <message>
        <source>The file is not a zip archive, or it is empty.</source>
        <translation>Soubor není archiv zip nebo je prázdný.</translation>
    </message>
    <message>
        <source>The archive holds &quot;%1&quot; outside the folder &quot;%2&quot;: every entry of the dApp %3 must lie under %2.</source>
        <translation>Archiv obsahuje „%1“ mimo složku „%2“: všechny položky dApp %3 musí ležet v %2.</translation>
    </message>
    <message>
        <source>Something named &quot;%1&quot; that is not a dApp&apos;s folder is in the dApps folder.</source>
        <translation>Ve složce dApps je „%1“, které není složkou dApp.</translation>
    </message>
    <message>
        <source>The archive cannot be unpacked: %1.</source>
        <translation>Archiv nelze rozbalit: %1.</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>neznámá chyba</translation>
    </message>
    <message>
        <source>A dApp named &quot;%1&quot; is already listed.</source>
        <translation>dApp s názvem „%1“ už v seznamu je.</translation>
    </message>
</context>
<context>
    <name>ZyrModulesController</name>
    <message>
        <source>Confirmation Required</source>
        <translation>Vyžadováno potvrzení</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Peněženka</translation>
    </message>
    <message>
        <source>Please review and confirm the operation</source>
        <translation>Zkontrolujte a potvrďte operaci</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppOverlay</name>
    <message>
        <source>Native dApp</source>
        <translation>Nativní dApp</translation>
    </message>
    <message>
        <source>Loading %1...</source>
        <translation>Načítání %1...</translation>
    </message>
    <message>
        <source>Failed to load dApp</source>
        <translation>dApp se nepodařilo načíst</translation>
    </message>
    <message>
        <source>The dApp could not be loaded. It may be corrupted or incompatible.</source>
        <translation>dApp nelze načíst. Může být poškozená nebo nekompatibilní.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppSettingsMenu</name>
    <message>
        <source>Run</source>
        <translation>Spustit</translation>
    </message>
    <message>
        <source>Activate dApp</source>
        <translation>Aktivovat dApp</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Zastavit</translation>
    </message>
    <message>
        <source>Deactivate dApp</source>
        <translation>Deaktivovat dApp</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Smazat</translation>
    </message>
    <message>
        <source>Delete dApp</source>
        <translation>Smazat dApp</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppsFilterRow</name>
    <message>
        <source>Native dApps filter</source>
        <translation>Filtr nativních dApp</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Ověřeno</translation>
    </message>
    <message>
        <source>Unverified</source>
        <translation>Neověřeno</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Obojí</translation>
    </message>
</context>
<context>
    <name>ZyrNetworksPanel</name>
    <message>
        <source>Local node</source>
        <translation>Místní uzel</translation>
    </message>
    <message>
        <source>Remote node</source>
        <translation>Vzdálený uzel</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>Odlehčený režim</translation>
    </message>
    <message>
        <source>State: </source>
        <translation>Stav: </translation>
    </message>
    <message>
        <source>Target state: </source>
        <translation>Cílový stav: </translation>
    </message>
    <message>
        <source>Active links: </source>
        <translation>Aktivní spojení: </translation>
    </message>
    <message>
        <source> of </source>
        <translation> z </translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>Adresa: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Zpracování...</translation>
    </message>
    <message>
        <source>Sync network</source>
        <translation>Synchronizace sítě</translation>
    </message>
    <message>
        <source>Earlier networks</source>
        <translation>Předchozí sítě</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Kopírovat adresu v síti %1</translation>
    </message>
    <message>
        <source>Later networks</source>
        <translation>Další sítě</translation>
    </message>
</context>
<context>
    <name>ZyrNodeAddFormatter</name>
    <message>
        <source>Action:</source>
        <translation>Akce:</translation>
    </message>
    <message>
        <source>Add this node to the node list of %1</source>
        <translation>Přidat tento uzel do seznamu uzlů sítě %1</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Příkaz:</translation>
    </message>
    <message>
        <source>Add Node</source>
        <translation>Přidat uzel</translation>
    </message>
</context>
<context>
    <name>ZyrNodeModePopup</name>
    <message>
        <source>Select Node mode</source>
        <translation>Vyberte režim uzlu</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Místní</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Vzdálený</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Odlehčený</translation>
    </message>
    <message>
        <source>: Operate node locally (may require installation)</source>
        <translation>: Provozovat uzel místně (může vyžadovat instalaci)</translation>
    </message>
    <message>
        <source>: Operate node remotely</source>
        <translation>: Provozovat uzel vzdáleně</translation>
    </message>
    <message>
        <source>: Working with public RPC nodes</source>
        <translation>: Práce s veřejnými RPC uzly</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Příkazy</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>Masternode</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnostika</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Konzole</translation>
    </message>
    <message>
        <source>• %1 tab is not supported</source>
        <translation>• Karta %1 není podporována</translation>
    </message>
    <message>
        <source>You can change the mode in the settings menu</source>
        <translation>Režim můžete změnit v nabídce nastavení</translation>
    </message>
    <message>
        <source>RPC node address</source>
        <translation>Adresa RPC uzlu</translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation>Znovu se neptat</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Přijmout</translation>
    </message>
    <message>
        <source>This is a public node&apos;s address. Remote mode needs a node you trust; choose Light mode to use public nodes.</source>
        <translation>Toto je adresa veřejného uzlu. Vzdálený režim potřebuje uzel, kterému důvěřujete; pro veřejné uzly zvolte lehký režim.</translation>
    </message>
    <message>
        <source>The address could not be used.</source>
        <translation>Tuto adresu nelze použít.</translation>
    </message>
    <message>
        <source>Node mode</source>
        <translation>Režim uzlu</translation>
    </message>
</context>
<context>
    <name>ZyrNodeRestartFormatter</name>
    <message>
        <source>Action:</source>
        <translation>Akce:</translation>
    </message>
    <message>
        <source>Meanwhile:</source>
        <translation>Mezitím:</translation>
    </message>
    <message>
        <source>Restart the node?</source>
        <translation>Restartovat uzel?</translation>
    </message>
    <message>
        <source>Stop the node on this computer and start it again</source>
        <translation>Zastavit uzel na tomto počítači a znovu jej spustit</translation>
    </message>
    <message>
        <source>The wallet cannot reach the node until it is back; it reconnects by itself.</source>
        <translation>Dokud se uzel nevrátí, peněženka se k němu nepřipojí; poté se připojí sama.</translation>
    </message>
</context>
<context>
    <name>ZyrNodeSettingsPanel</name>
    <message>
        <source>Go online at start</source>
        <translation>Při spuštění přejít online</translation>
    </message>
    <message>
        <source>Debug mode</source>
        <translation>Režim ladění</translation>
    </message>
    <message>
        <source>Detailed command log</source>
        <translation>Podrobný log příkazů</translation>
    </message>
    <message>
        <source>RPC server</source>
        <translation>Server RPC</translation>
    </message>
    <message>
        <source>RPC server address</source>
        <translation>Adresa RPC serveru</translation>
    </message>
    <message>
        <source>Notification address</source>
        <translation>Adresa pro oznámení</translation>
    </message>
    <message>
        <source>Node settings</source>
        <translation>Nastavení uzlu</translation>
    </message>
    <message>
        <source>No configuration of a local node was found on this computer.</source>
        <translation>Na tomto počítači nebyla nalezena konfigurace místního uzlu.</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Sítě</translation>
    </message>
    <message>
        <source>Role: %1</source>
        <translation>Úloha: %1</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nenastaveno</translation>
    </message>
    <message>
        <source>Saved changes take effect when the node restarts.</source>
        <translation>Uložené změny se projeví po restartu uzlu.</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Zahodit</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Uložit</translation>
    </message>
</context>
<context>
    <name>ZyrNodeWaitPanel</name>
    <message>
        <source>Local</source>
        <translation>Místní</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Vzdálený</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Odlehčený</translation>
    </message>
    <message>
        <source>the node on this computer</source>
        <translation>uzel na tomto počítači</translation>
    </message>
    <message>
        <source>the public nodes</source>
        <translation>veřejné uzly</translation>
    </message>
    <message>
        <source>no address entered</source>
        <translation>adresa nezadána</translation>
    </message>
    <message>
        <source>Creating and restoring a wallet wait for the node. Check the node mode (%1), the node address (%2) and that the node works on the network you want.</source>
        <translation>Vytvoření a obnovení peněženky čekají na uzel. Zkontrolujte režim uzlu (%1), adresu uzlu (%2) a zda uzel běží v síti, kterou chcete.</translation>
    </message>
    <message>
        <source>Change node mode</source>
        <translation>Změnit režim uzlu</translation>
    </message>
    <message>
        <source>Import a wallet file</source>
        <translation>Importovat soubor peněženky</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Nastavení</translation>
    </message>
</context>
<context>
    <name>ZyrOpenFilePicker</name>
    <message>
        <source>Folder above</source>
        <translation>Nadřazená složka</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otevřít</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>Typ souboru</translation>
    </message>
    <message>
        <source>Folder chosen: %1</source>
        <translation>Vybraná složka: %1</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Vybrat</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Tato složka je prázdná</translation>
    </message>
</context>
<context>
    <name>ZyrOrderCreate</name>
    <message>
        <source>New Order</source>
        <translation>Nový příkaz</translation>
    </message>
    <message>
        <source>Select Type</source>
        <translation>Vyberte typ</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Síť</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Sítě</translation>
    </message>
    <message>
        <source>Fee value</source>
        <translation>Výše poplatku</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Cena</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokeny</translation>
    </message>
    <message>
        <source>Amount units</source>
        <translation>Počet jednotek</translation>
    </message>
    <message>
        <source>Node address</source>
        <translation>Adresa uzlu</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Žádný</translation>
    </message>
    <message>
        <source>Continent</source>
        <translation>Kontinent</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Certifikát</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certifikáty</translation>
    </message>
    <message>
        <source>Create new Order</source>
        <translation>Vytvořit nový příkaz</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Jednotka</translation>
    </message>
</context>
<context>
    <name>ZyrOrderCreateDone</name>
    <message>
        <source>Order created
successfully</source>
        <translation>Příkaz byl úspěšně
vytvořen</translation>
    </message>
    <message>
        <source>Creating order error</source>
        <translation>Chyba při vytváření příkazu</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hotovo</translation>
    </message>
</context>
<context>
    <name>ZyrOrderHeader</name>
    <message>
        <source>%1 Order %2</source>
        <translation>%1 příkaz %2</translation>
    </message>
</context>
<context>
    <name>ZyrOrderInfo</name>
    <message>
        <source>Info about order</source>
        <translation>Informace o příkazu</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Kopírovat: %1</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersMasterNodeRightPanel</name>
    <message>
        <source>Orders</source>
        <translation>Příkazy</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Vše</translation>
    </message>
    <message>
        <source>Personal</source>
        <translation>Osobní</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Cena</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>Edit order</source>
        <translation>Upravit příkaz</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Vytvořit příkaz</translation>
    </message>
    <message>
        <source>Copy the hash</source>
        <translation>Kopírovat hash</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersPage</name>
    <message>
        <source>Orders loading...</source>
        <translation>Načítání příkazů...</translation>
    </message>
    <message>
        <source>New Order</source>
        <translation>Nový příkaz</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersScreen</name>
    <message>
        <source>Orders loading...</source>
        <translation>Načítání příkazů...</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersTab</name>
    <message>
        <source>New Order</source>
        <translation>Nový příkaz</translation>
    </message>
</context>
<context>
    <name>ZyrPlatformNotifier</name>
    <message>
        <source>Show Wallet</source>
        <translation>Zobrazit peněženku</translation>
    </message>
    <message>
        <source>Enable Notifications</source>
        <translation>Povolit oznámení</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Ukončit</translation>
    </message>
    <message>
        <source>Vorteline Wallet</source>
        <translation>Vorteline Wallet</translation>
    </message>
    <message>
        <source>%1 requests approval for &apos;%2&apos;</source>
        <translation>%1 žádá o schválení &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Approval Required</source>
        <translation>Vyžadováno schválení</translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation>Žádost o připojení</translation>
    </message>
    <message>
        <source>%1 wants to connect
%2</source>
        <translation>%1 se chce připojit
%2</translation>
    </message>
</context>
<context>
    <name>ZyrQrImageDialog</name>
    <message>
        <source>Select QR Code Image</source>
        <translation>Vyberte obrázek QR kódu</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation>Obrázky (*.png *.jpg *.jpeg *.bmp *.gif)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Všechny soubory (*)</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>Obrázky (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
</context>
<context>
    <name>ZyrQrScannerPopup</name>
    <message>
        <source>Could not find valid QR code in image</source>
        <translation>V obrázku nebyl nalezen platný QR kód</translation>
    </message>
    <message>
        <source>Point camera at wallet address QR code</source>
        <translation>Namiřte kameru na QR kód adresy peněženky</translation>
    </message>
    <message>
        <source>Point camera at WalletConnect QR code</source>
        <translation>Namiřte kameru na QR kód WalletConnect</translation>
    </message>
    <message>
        <source>Camera Permission Required</source>
        <translation>Vyžadován přístup ke kameře</translation>
    </message>
    <message>
        <source>Please allow camera access in your device settings to scan QR codes.</source>
        <translation>Pro skenování QR kódů povolte přístup ke kameře v nastavení zařízení.</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Otevřít nastavení</translation>
    </message>
    <message>
        <source>Choose from Gallery Instead</source>
        <translation>Raději vybrat z galerie</translation>
    </message>
    <message>
        <source>Scan QR Code</source>
        <translation>Skenovat QR kód</translation>
    </message>
    <message>
        <source>Choose from Gallery</source>
        <translation>Vybrat z galerie</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>QR Code Detected!</source>
        <translation>QR kód rozpoznán!</translation>
    </message>
</context>
<context>
    <name>ZyrQueueRemovalFormatter</name>
    <message>
        <source>Transfer:</source>
        <translation>Převod:</translation>
    </message>
    <message>
        <source>The queue no longer holds this transfer</source>
        <translation>Fronta tento převod již nedrží</translation>
    </message>
    <message>
        <source>Remove a queued transfer</source>
        <translation>Odebrat převod z fronty</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Odeslat na:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Then:</source>
        <translation>Poté:</translation>
    </message>
    <message>
        <source>The transfer leaves the queue and is not sent.</source>
        <translation>Převod opustí frontu a nebude odeslán.</translation>
    </message>
    <message>
        <source>Remove %1 %2 from the queue?</source>
        <translation>Odebrat %1 %2 z fronty?</translation>
    </message>
</context>
<context>
    <name>ZyrReceiveScreen</name>
    <message>
        <source>Receive</source>
        <translation>Přijmout</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zpět</translation>
    </message>
</context>
<context>
    <name>ZyrRecipientDropDown</name>
    <message>
        <source>Address book</source>
        <translation>Adresář</translation>
    </message>
    <message>
        <source>Save name</source>
        <translation>Uložit název</translation>
    </message>
    <message>
        <source>Edit name</source>
        <translation>Upravit název</translation>
    </message>
    <message>
        <source>Delete contact</source>
        <translation>Smazat kontakt</translation>
    </message>
    <message>
        <source>Choose from the address book</source>
        <translation>Vybrat z adresáře</translation>
    </message>
    <message>
        <source>Contact name</source>
        <translation>Jméno kontaktu</translation>
    </message>
    <message>
        <source>Save the name of %1</source>
        <translation>Uložit jméno %1</translation>
    </message>
    <message>
        <source>Edit the name of %1</source>
        <translation>Upravit jméno %1</translation>
    </message>
    <message>
        <source>Delete the contact %1</source>
        <translation>Smazat kontakt %1</translation>
    </message>
    <message>
        <source>Send to %1</source>
        <translation>Odeslat: %1</translation>
    </message>
</context>
<context>
    <name>ZyrRecoveryPanel</name>
    <message>
        <source>File loaded</source>
        <translation>Soubor načten</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Soubor uložen</translation>
    </message>
    <message>
        <source>File loading error.</source>
        <translation>Chyba při načítání souboru.</translation>
    </message>
    <message>
        <source>File saving error.</source>
        <translation>Chyba při ukládání souboru.</translation>
    </message>
    <message>
        <source>The clipboard does not
contain 24 words</source>
        <translation>Schránka neobsahuje
24 slov</translation>
    </message>
    <message>
        <source>Restore wallet</source>
        <translation>Obnovit peněženku</translation>
    </message>
    <message>
        <source>New wallet</source>
        <translation>Nová peněženka</translation>
    </message>
    <message numerus="yes">
        <source>Recovery method: %n words</source>
        <translation>
            <numerusform>Způsob obnovení: %n slovo</numerusform>
            <numerusform>Způsob obnovení: %n slova</numerusform>
            <numerusform>Způsob obnovení: %n slov</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovery method: Backup file</source>
        <translation>Způsob obnovení: záložní soubor</translation>
    </message>
    <message>
        <source>Copy the previously saved words to the clipboard and click the &apos;Paste&apos; button.</source>
        <translation>Zkopírujte dříve uložená slova do schránky a klikněte na tlačítko &apos;Vložit&apos;.</translation>
    </message>
    <message>
        <source>Keep these words in a safe place. They will be required to restore your wallet in case of loss of access to it.</source>
        <translation>Uschovejte tato slova na bezpečném místě. Budou potřeba k obnovení peněženky v případě ztráty přístupu k ní.</translation>
    </message>
    <message>
        <source>Click the &apos;Load&apos; button and select the previously saved backup file.</source>
        <translation>Klikněte na tlačítko &apos;Načíst&apos; a vyberte dříve uložený záložní soubor.</translation>
    </message>
    <message>
        <source>Click the &apos;Save&apos; button and keep backup file in a safe place. They will be required to restore your wallet in case of loss of access to it.</source>
        <translation>Klikněte na tlačítko &apos;Uložit&apos; a uschovejte záložní soubor na bezpečném místě. Bude potřeba k obnovení peněženky v případě ztráty přístupu k ní.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <source>Words copied</source>
        <translation>Slova zkopírována</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Vložit</translation>
    </message>
    <message>
        <source>clear all</source>
        <translation>vymazat vše</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Načíst</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Uložit</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Další</translation>
    </message>
    <message>
        <source>Open wallet recovery file...</source>
        <translation>Otevřít soubor pro obnovení peněženky...</translation>
    </message>
    <message>
        <source>Save wallet recovery file...</source>
        <translation>Uložit soubor pro obnovení peněženky...</translation>
    </message>
    <message>
        <source>Wallet recovery files (*.walletbackup)</source>
        <translation>Soubory pro obnovení peněženky (*.walletbackup)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Všechny soubory (*)</translation>
    </message>
    <message>
        <source>Confirm Creation</source>
        <translation>Potvrdit vytvoření</translation>
    </message>
    <message>
        <source>I&apos;m aware that a wallet seed phrase can&apos;t be generated after wallet creation</source>
        <translation>Jsem si vědom(a), že seed frázi peněženky nelze vygenerovat po jejím vytvoření</translation>
    </message>
    <message>
        <source>I&apos;m aware that a wallet backup file can&apos;t be generated after wallet creation</source>
        <translation>Jsem si vědom(a), že záložní soubor peněženky nelze vygenerovat po jejím vytvoření</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I save the seed phrase correctly I will lose access to my wallet after deleting it</source>
        <translation>Jsem si vědom(a), že pokud seed frázi správně neuložím, ztratím po smazání peněženky přístup k ní</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I have an undamaged backup file I will lose access to my wallet after deleting it</source>
        <translation>Jsem si vědom(a), že bez nepoškozeného záložního souboru ztratím po smazání peněženky přístup k ní</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Pokračovat</translation>
    </message>
    <message numerus="yes">
        <source>Type or paste all %n words to go on.</source>
        <translation>
            <numerusform>Pro pokračování napište nebo vložte %n slovo.</numerusform>
            <numerusform>Pro pokračování napište nebo vložte všechna %n slova.</numerusform>
            <numerusform>Pro pokračování napište nebo vložte všech %n slov.</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy the words, or tick &quot;I have written the words down&quot;, to go on.</source>
        <translation>Pro pokračování zkopírujte slova, nebo zaškrtněte „Slova jsem si zapsal“.</translation>
    </message>
    <message>
        <source>Load the backup file to go on.</source>
        <translation>Pro pokračování načtěte záložní soubor.</translation>
    </message>
    <message>
        <source>Save the backup file to go on.</source>
        <translation>Pro pokračování uložte záložní soubor.</translation>
    </message>
    <message>
        <source>I have written the words down</source>
        <translation>Slova jsem si zapsal</translation>
    </message>
    <message numerus="yes">
        <source>The clipboard does not contain %n words</source>
        <translation>
            <numerusform>Schránka neobsahuje %n slovo</numerusform>
            <numerusform>Schránka neobsahuje %n slova</numerusform>
            <numerusform>Schránka neobsahuje %n slov</numerusform>
        </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Word %1</source>
        <translation>Slovo %1</translation>
    </message>
    <message>
        <source>Word %1 is not in the word list.</source>
        <translation>Slovo %1 není v seznamu slov.</translation>
    </message>
    <message>
        <source>Words %1 are not in the word list.</source>
        <translation>Slova %1 nejsou v seznamu slov.</translation>
    </message>
    <message>
        <source>Check the words before restoring</source>
        <translation>Před obnovením zkontrolujte slova</translation>
    </message>
    <message>
        <source>Words outside the list make another wallet, not the one written on your paper: it is empty, and what it receives is lost when you later restore from the right words.</source>
        <translation>Slova mimo seznam vytvoří jinou peněženku, ne tu, kterou máte zapsanou na papíře: je prázdná a vše, co obdrží, ztratíte, až později obnovíte peněženku ze správných slov.</translation>
    </message>
    <message>
        <source>Check the words</source>
        <translation>Zkontrolovat slova</translation>
    </message>
    <message>
        <source>Restore anyway</source>
        <translation>Přesto obnovit</translation>
    </message>
</context>
<context>
    <name>ZyrRemoveMasterNodePopup</name>
    <message>
        <source>Are you sure you would like to delete this master node?</source>
        <translation>Opravdu chcete smazat tento masternode?</translation>
    </message>
    <message>
        <source>Warning: Before deleting the master node, it is recommended to save all data about it for potential future recovery.</source>
        <translation>Upozornění: Před smazáním masternode doporučujeme uložit všechna data o něm pro případné budoucí obnovení.</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresa:</translation>
    </message>
    <message>
        <source>Stake:</source>
        <translation>Stake:</translation>
    </message>
    <message>
        <source>I am sure that I want to delete this master node</source>
        <translation>Jsem si jistý(á), že chci smazat tento masternode</translation>
    </message>
    <message>
        <source>Delete Master Node</source>
        <translation>Smazat masternode</translation>
    </message>
</context>
<context>
    <name>ZyrRunCmdFormatter</name>
    <message>
        <source>Command:</source>
        <translation>Příkaz:</translation>
    </message>
    <message>
        <source>Runs on:</source>
        <translation>Spouští se na:</translation>
    </message>
    <message>
        <source>the node&apos;s command server</source>
        <translation>příkazovém serveru uzlu</translation>
    </message>
    <message>
        <source>the node&apos;s tool program on this computer</source>
        <translation>nástroji uzlu na tomto počítači</translation>
    </message>
    <message>
        <source>Run console command</source>
        <translation>Spustit příkaz konzole</translation>
    </message>
</context>
<context>
    <name>ZyrSaveFileDialog</name>
    <message>
        <source>Replace file?</source>
        <translation>Nahradit soubor?</translation>
    </message>
    <message>
        <source>A file named &quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>Soubor „%1“ již existuje. Chcete jej nahradit?</translation>
    </message>
    <message>
        <source>Type a file name.</source>
        <translation>Zadejte název souboru.</translation>
    </message>
    <message>
        <source>Folder above</source>
        <translation>Nadřazená složka</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Název souboru</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Uložit</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a folder. Type the file name only: the file is saved in the folder shown.</source>
        <translation>„%1“ obsahuje složku. Zadejte jen název souboru: soubor se uloží do zobrazené složky.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name.</source>
        <translation>„%1“ není název souboru.</translation>
    </message>
    <message>
        <source>The folder shown no longer exists. Choose another folder.</source>
        <translation>Zobrazená složka už neexistuje. Vyberte jinou složku.</translation>
    </message>
    <message>
        <source>The folder shown cannot be written to. Choose another folder.</source>
        <translation>Do zobrazené složky nelze zapisovat. Vyberte jinou složku.</translation>
    </message>
    <message>
        <source>The file cannot be saved here.</source>
        <translation>Soubor sem nelze uložit.</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>Typ souboru</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Tato složka je prázdná</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Soubory</translation>
    </message>
</context>
<context>
    <name>ZyrSettingsScreen</name>
    <message>
        <source>Wallets</source>
        <translation>Peněženky</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Nastavení peněženky</translation>
    </message>
    <message>
        <source>Add a wallet</source>
        <translation>Přidat peněženku</translation>
    </message>
</context>
<context>
    <name>ZyrSettingsSections</name>
    <message>
        <source>Local</source>
        <translation>Místní</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Vzdálený</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Odlehčený</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Remove the node&apos;s data?</source>
        <translation>Odstranit data uzlu?</translation>
    </message>
    <message>
        <source>The node&apos;s chains and database are deleted and downloaded again from the network. Wallet files are not touched.</source>
        <translation>Řetězce a databáze uzlu se smažou a znovu stáhnou ze sítě. Soubory peněženek zůstanou nedotčeny.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Odebrat</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Uzel</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Připojení</translation>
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
        <translation>Režim uzlu</translation>
    </message>
    <message>
        <source>Remote node address</source>
        <translation>Adresa vzdáleného uzlu</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Použít</translation>
    </message>
    <message>
        <source>The node runs on this computer.</source>
        <translation>Uzel běží na tomto počítači.</translation>
    </message>
    <message>
        <source>The wallet works with a node you trust at the address above.</source>
        <translation>Peněženka pracuje s důvěryhodným uzlem na výše uvedené adrese.</translation>
    </message>
    <message>
        <source>The wallet works with public nodes; the node&apos;s own settings are not available.</source>
        <translation>Peněženka pracuje s veřejnými uzly; vlastní nastavení uzlu nejsou k dispozici.</translation>
    </message>
    <message>
        <source>Restart node</source>
        <translation>Restartovat uzel</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Odstraňování...</translation>
    </message>
    <message>
        <source>Remove node data</source>
        <translation>Odstranit data uzlu</translation>
    </message>
    <message>
        <source>Node settings...</source>
        <translation>Nastavení uzlu...</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Verze</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Peněženka</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Zkontrolovat aktualizace</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>neznámé</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Zkontrolovat</translation>
    </message>
    <message>
        <source>Tell me when a new wallet version is out</source>
        <translation>Upozornit na novou verzi peněženky</translation>
    </message>
    <message>
        <source>Tell me when the node needs an update</source>
        <translation>Upozornit, když uzel potřebuje aktualizaci</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Rozhraní</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Rozvržení</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Kompaktní</translation>
    </message>
    <message>
        <source>This is a public node&apos;s address. Remote mode needs a node you trust; choose Light mode to use public nodes.</source>
        <translation>Toto je adresa veřejného uzlu. Vzdálený režim potřebuje uzel, kterému důvěřujete; pro veřejné uzly zvolte lehký režim.</translation>
    </message>
    <message>
        <source>Restarting the node...</source>
        <translation>Restartování uzlu...</translation>
    </message>
</context>
<context>
    <name>ZyrSharedFundsController</name>
    <message>
        <source>The operation was not sent: some of its details are missing.</source>
        <translation>Operace nebyla odeslána: chybí některé její údaje.</translation>
    </message>
</context>
<context>
    <name>ZyrSharedFundsTab</name>
    <message>
        <source>Shared Fund
Placed to queue</source>
        <translation>Sdílený fond
zařazen do fronty</translation>
    </message>
    <message>
        <source>Id queue:
</source>
        <translation>ID fronty:
</translation>
    </message>
    <message>
        <source>Id queue copied</source>
        <translation>ID fronty zkopírováno</translation>
    </message>
    <message>
        <source>Shared fund
Created successfully!</source>
        <translation>Sdílený fond
úspěšně vytvořen!</translation>
    </message>
    <message>
        <source>Address:
</source>
        <translation>Adresa:
</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>Shared fund
Creating error</source>
        <translation>Sdílený fond
chyba vytvoření</translation>
    </message>
    <message>
        <source>Refill
Placed to queue</source>
        <translation>Doplnění
zařazeno do fronty</translation>
    </message>
    <message>
        <source>Refill
Successfully!</source>
        <translation>Doplnění
úspěšné!</translation>
    </message>
    <message>
        <source>Refill
Error!</source>
        <translation>Doplnění
Chyba!</translation>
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
        <translation>Sdílené fondy
zařazeny do fronty</translation>
    </message>
    <message>
        <source>Shared funds
Created successfully!</source>
        <translation>Sdílené fondy
úspěšně vytvořeny!</translation>
    </message>
    <message>
        <source>Shared funds
Error create!</source>
        <translation>Sdílené fondy
chyba vytvoření!</translation>
    </message>
</context>
<context>
    <name>ZyrStartMasterNodeRightPanel</name>
    <message>
        <source>Create new certificate</source>
        <translation>Vytvořit nový certifikát</translation>
    </message>
    <message>
        <source>Upload certificate</source>
        <translation>Nahrát certifikát</translation>
    </message>
    <message>
        <source>Select existing certificate</source>
        <translation>Vyberte existující certifikát</translation>
    </message>
    <message>
        <source>Start master node</source>
        <translation>Spustit masternode</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Certifikát</translation>
    </message>
    <message>
        <source>Enter certificate name</source>
        <translation>Zadejte název certifikátu</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Podpis</translation>
    </message>
    <message>
        <source>Unpin certificate</source>
        <translation>Odepnout certifikát</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certifikáty</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Peněženka</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Peněženky</translation>
    </message>
    <message>
        <source>Fee value</source>
        <translation>Výše poplatku</translation>
    </message>
    <message>
        <source>Stake value</source>
        <translation>Výše stake</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Zůstatek:</translation>
    </message>
    <message>
        <source>Start Master Node</source>
        <translation>Spustit masternode</translation>
    </message>
    <message>
        <source>Existing certificate</source>
        <translation>Existující certifikát</translation>
    </message>
    <message>
        <source>Certificates (%1)</source>
        <translation>Certifikáty (%1)</translation>
    </message>
</context>
<context>
    <name>ZyrTokensTab</name>
    <message>
        <source>List of all available tokens in the networks</source>
        <translation>Seznam všech dostupných tokenů v sítích</translation>
    </message>
    <message>
        <source>Total Supply</source>
        <translation>Celková zásoba</translation>
    </message>
    <message>
        <source>Info about token</source>
        <translation>Informace o tokenu</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Název</translation>
    </message>
    <message>
        <source>Auth signs</source>
        <translation>Autoriz. podpisy</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Příznaky</translation>
    </message>
    <message>
        <source>Decimals</source>
        <translation>Des. místa</translation>
    </message>
    <message>
        <source>Current supply</source>
        <translation>Aktuální zásoba</translation>
    </message>
    <message>
        <source>Total supply</source>
        <translation>Celková zásoba</translation>
    </message>
    <message>
        <source>Total emissions</source>
        <translation>Celková emise</translation>
    </message>
    <message>
        <source>Ticker from</source>
        <translation>Ticker z</translation>
    </message>
    <message>
        <source>Ticker rate</source>
        <translation>Kurz tickeru</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Podpisy</translation>
    </message>
    <message>
        <source>KEY</source>
        <translation>KLÍČ</translation>
    </message>
    <message>
        <source>Key sign copied</source>
        <translation>Podpis klíče zkopírován</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>TYP</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Velikost</translation>
    </message>
    <message>
        <source>Emission</source>
        <translation>Emise</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Copy the sign key</source>
        <translation>Kopírovat podpisový klíč</translation>
    </message>
</context>
<context>
    <name>ZyrTransactionQueueController</name>
    <message>
        <source>Not enough %1: the operation needs %2 %1, the balance is %3 %1.</source>
        <translation>Nedostatek %1: operace potřebuje %2 %1, zůstatek je %3 %1.</translation>
    </message>
</context>
<context>
    <name>ZyrTransferAnnouncer</name>
    <message>
        <source>Your transfer of %1 is sent.</source>
        <translation>Váš převod %1 je odeslán.</translation>
    </message>
    <message>
        <source>The network declined it.</source>
        <translation>Síť jej odmítla.</translation>
    </message>
    <message>
        <source>Your transfer of %1 failed: %2</source>
        <translation>Váš převod %1 se nezdařil: %2</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certifikát:</translation>
    </message>
    <message>
        <source>Public key:</source>
        <translation>Veřejný klíč:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Conditional transaction creation</source>
        <translation>Vytvoření podmíněné transakce</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondRefillFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Conditional transaction refill</source>
        <translation>Doplnění podmíněné transakce</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Service UID:</source>
        <translation>UID služby:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Conditional transaction removal</source>
        <translation>Odebrání podmíněné transakce</translation>
    </message>
</context>
<context>
    <name>ZyrTxCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Odeslat na:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Recipient %1</source>
        <translation>Příjemce %1</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Celková částka</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>příliš velké</translation>
    </message>
    <message>
        <source>Warning:</source>
        <translation>Upozornění:</translation>
    </message>
    <message>
        <source>%1 recipients but %2 amounts: the transfer will be refused</source>
        <translation>Příjemci: %1, částky: %2 – převod bude odmítnut</translation>
    </message>
    <message>
        <source>Transfer of tokens to another wallet</source>
        <translation>Převod tokenů do jiné peněženky</translation>
    </message>
    <message>
        <source>Burning of tokens.</source>
        <translation>Spálení tokenů.</translation>
    </message>
    <message>
        <source>Bridge transaction or other custom transactions.</source>
        <translation>Transakce mostu nebo jiné vlastní transakce.</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>The address %1 is of %2, not %3: the transfer will be refused</source>
        <translation>Adresa %1 patří do sítě %2, ne %3: převod bude odmítnut</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexOrderCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Pár:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Kurz:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>DEX order creation transaction</source>
        <translation>Transakce vytvoření příkazu DEX</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexOrderRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Pár:</translation>
    </message>
    <message>
        <source>You will receive:</source>
        <translation>Přijmete:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Kurz:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>DEX order removal transaction</source>
        <translation>Transakce odebrání příkazu DEX</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexPurchaseFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Pár:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Kurz:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>DEX order purchase transaction</source>
        <translation>Transakce nákupu z příkazu DEX</translation>
    </message>
</context>
<context>
    <name>ZyrTxJsonFormatter</name>
    <message>
        <source>JSON transaction creation</source>
        <translation>Vytvoření transakce z JSON</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Transaction:</source>
        <translation>Transakce:</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>chybí</translation>
    </message>
    <message>
        <source>cannot be read as a transaction</source>
        <translation>nelze načíst jako transakci</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Change:</source>
        <translation>Vráceno:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Odeslat na:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Celková částka</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>příliš velké</translation>
    </message>
</context>
<context>
    <name>ZyrTxOrderStakerFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Tax:</source>
        <translation>Daň:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Staker order creation transaction</source>
        <translation>Transakce vytvoření příkazu stakera</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedHoldFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Signs minimum:</source>
        <translation>Min. podpisů:</translation>
    </message>
    <message>
        <source>pKey hashes:</source>
        <translation>Hashe pKey:</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>Štítek:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Shared Funds Hold</source>
        <translation>Sdílený fond: uložení</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedRefillFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Shared Funds Refill</source>
        <translation>Sdílený fond: doplnění</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedSignFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certifikát:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Shared Funds Sign</source>
        <translation>Sdílený fond: podpis</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedTakeFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Odeslat na:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Shared Funds Take</source>
        <translation>Sdílený fond: výběr</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Celková částka</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>příliš velké</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexCancelAllFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Pár:</translation>
    </message>
    <message>
        <source>Side:</source>
        <translation>Strana:</translation>
    </message>
    <message>
        <source>Seller:</source>
        <translation>Prodávající:</translation>
    </message>
    <message>
        <source>Limit:</source>
        <translation>Limit:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>DEX v2 cancel all orders</source>
        <translation>DEX v2: zrušení všech příkazů</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexMigrateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>From (old tx):</source>
        <translation>Z (stará TX):</translation>
    </message>
    <message>
        <source>New rate:</source>
        <translation>Nový kurz:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>DEX v2 order migration</source>
        <translation>DEX v2: migrace příkazu</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Pár:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Kurz:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Hodnota:</translation>
    </message>
    <message>
        <source>Fill policy:</source>
        <translation>Režim plnění:</translation>
    </message>
    <message>
        <source>Min fill value:</source>
        <translation>Min. hodnota plnění:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>DEX v2 order creation</source>
        <translation>DEX v2: vytvoření příkazu</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Příkaz:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>DEX v2 order removal</source>
        <translation>DEX v2: odebrání příkazu</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderUpdateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Příkaz:</translation>
    </message>
    <message>
        <source>New value:</source>
        <translation>Nová hodnota:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>DEX v2 order update</source>
        <translation>DEX v2: úprava příkazu</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseAutoFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Pár:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Hodnota:</translation>
    </message>
    <message>
        <source>Min rate:</source>
        <translation>Min. kurz:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Kurz příkazu na zbytek:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Poplatek za službu:</translation>
    </message>
    <message>
        <source>DEX v2 auto purchase</source>
        <translation>DEX v2: automatický nákup</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Příkaz:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Pár:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Hodnota:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Kurz příkazu na zbytek:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Poplatek za službu:</translation>
    </message>
    <message>
        <source>DEX v2 purchase</source>
        <translation>DEX v2: nákup</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseMultiFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Orders count:</source>
        <translation>Počet příkazů:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Pár:</translation>
    </message>
    <message>
        <source>Total value:</source>
        <translation>Celková hodnota:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Kurz příkazu na zbytek:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Poplatek za službu:</translation>
    </message>
    <message>
        <source>DEX v2 multi-order purchase</source>
        <translation>DEX v2: nákup z více příkazů</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeDelegateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certifikát:</translation>
    </message>
    <message>
        <source>Node address:</source>
        <translation>Adresa uzlu:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Stake delegate transaction</source>
        <translation>Transakce delegace stake</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeInvalidateFormatter</name>
    <message>
        <source>Stake invalidate transaction</source>
        <translation>Transakce zneplatnění stake</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeLockFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>Time staking:</source>
        <translation>Doba stakingu:</translation>
    </message>
    <message>
        <source>Reinvest:</source>
        <translation>Reinvestovat:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Stake lock transaction</source>
        <translation>Transakce uzamčení stake</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeTakeFormatter</name>
    <message>
        <source>Stake take transaction</source>
        <translation>Transakce výběru stake</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
</context>
<context>
    <name>ZyrTxVoteFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Index:</source>
        <translation>Index:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Voting transaction</source>
        <translation>Hlasovací transakce</translation>
    </message>
</context>
<context>
    <name>ZyrTxVotingFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Název peněženky:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Adr. peněženky:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Síť:</translation>
    </message>
    <message>
        <source>Question:</source>
        <translation>Otázka:</translation>
    </message>
    <message>
        <source>Option:</source>
        <translation>Možnost:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Poplatek validátoru:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Síťový poplatek:</translation>
    </message>
    <message>
        <source>Voting creation transaction</source>
        <translation>Transakce vytvoření hlasování</translation>
    </message>
</context>
<context>
    <name>ZyrUnreadableWallets</name>
    <message>
        <source>it was written by a newer version</source>
        <translation>byl zapsán novější verzí</translation>
    </message>
    <message>
        <source>it is not a wallet file</source>
        <translation>není to soubor peněženky</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>soubor je poškozený</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>soubor nelze otevřít</translation>
    </message>
    <message>
        <source>its name must end in .vwallet</source>
        <translation>jeho název musí končit na .vwallet</translation>
    </message>
    <message>
        <source>its name is another wallet&apos;s name written another way (letter case, composed letters): rename one of them</source>
        <translation>jeho název je název jiné peněženky zapsaný jinak (velikost písmen, složená písmena): jednu z nich přejmenujte</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>soubor nelze přečíst</translation>
    </message>
    <message>
        <source>Wallet file %1 is there but cannot be read: %2.</source>
        <translation>Soubor peněženky %1 existuje, ale nelze jej přečíst: %2.</translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationBottomSheet</name>
    <message>
        <source>Action required</source>
        <translation>Vyžadována akce</translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationPopupContent</name>
    <message>
        <source>Details</source>
        <translation>Podrobnosti</translation>
    </message>
    <message>
        <source>Technical</source>
        <translation>Technické</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Zkopírováno</translation>
    </message>
    <message>
        <source>No details available</source>
        <translation>Podrobnosti nejsou k dispozici</translation>
    </message>
    <message>
        <source>JSON copied</source>
        <translation>JSON zkopírován</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Potvrdit</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Kopírovat: %1</translation>
    </message>
    <message>
        <source>Copy the JSON</source>
        <translation>Kopírovat JSON</translation>
    </message>
</context>
<context>
    <name>ZyrVPNOrdersController</name>
    <message>
        <source>The VPN orders address is not set</source>
        <translation>Adresa objednávek VPN není nastavena</translation>
    </message>
    <message>
        <source>The VPN orders address is not an http or https address</source>
        <translation>Adresa objednávek VPN není adresa http ani https</translation>
    </message>
    <message>
        <source>The VPN orders reply is larger than 1 MiB</source>
        <translation>Odpověď objednávek VPN je větší než 1 MiB</translation>
    </message>
    <message>
        <source>The VPN orders service did not answer within 15 s</source>
        <translation>Služba objednávek VPN neodpověděla do 15 s</translation>
    </message>
    <message>
        <source>The VPN orders request failed</source>
        <translation>Požadavek na objednávky VPN selhal</translation>
    </message>
</context>
<context>
    <name>ZyrVPNServiceTab</name>
    <message>
        <source>Create your first VPN order</source>
        <translation>Vytvořte svou první objednávku VPN</translation>
    </message>
    <message>
        <source>New VPN order</source>
        <translation>Nová objednávka VPN</translation>
    </message>
    <message>
        <source>Location </source>
        <translation>Umístění </translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Síť</translation>
    </message>
    <message>
        <source>Node Addr</source>
        <translation>Adr. uzlu</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Cena</translation>
    </message>
</context>
<context>
    <name>ZyrVpnClientScreen</name>
    <message>
        <source>Time connected:</source>
        <translation>Doba připojení:</translation>
    </message>
    <message>
        <source>Connection established</source>
        <translation>Spojení navázáno</translation>
    </message>
    <message>
        <source>IP requested</source>
        <translation>Požadovaná IP</translation>
    </message>
    <message>
        <source>Virtual network interface</source>
        <translation>Virtuální síťové rozhraní</translation>
    </message>
    <message>
        <source>Download speed</source>
        <translation>Rychlost stahování</translation>
    </message>
    <message>
        <source>Upload speed</source>
        <translation>Rychlost odesílání</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Staženo</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Odesílání</translation>
    </message>
    <message>
        <source>Packets received</source>
        <translation>Přijaté pakety</translation>
    </message>
    <message>
        <source>Packets sent</source>
        <translation>Odeslané pakety</translation>
    </message>
    <message>
        <source>Current usage</source>
        <translation>Aktuální využití</translation>
    </message>
    <message>
        <source>Escrow payment</source>
        <translation>Platba do úschovy</translation>
    </message>
    <message>
        <source>Escrow spent</source>
        <translation>Čerpáno z úschovy</translation>
    </message>
    <message>
        <source>Escrow left</source>
        <translation>Zbývá v úschově</translation>
    </message>
    <message>
        <source>Summary spent</source>
        <translation>Celkem čerpáno</translation>
    </message>
    <message>
        <source>Summary left</source>
        <translation>Celkem zbývá</translation>
    </message>
    <message>
        <source>Top up</source>
        <translation>Dobít</translation>
    </message>
    <message>
        <source>Refund</source>
        <translation>Vrácení</translation>
    </message>
    <message>
        <source>VPN orders</source>
        <translation>Objednávky VPN</translation>
    </message>
</context>
<context>
    <name>ZyrVpnClientTopPanel</name>
    <message>
        <source>Connected to:</source>
        <translation>Připojeno k:</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Odpojit</translation>
    </message>
</context>
<context>
    <name>ZyrWalletControlPopups</name>
    <message>
        <source>Wallet controls</source>
        <translation>Správa peněženek</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Akce</translation>
    </message>
    <message>
        <source>Create new wallet</source>
        <translation>Vytvořit novou peněženku</translation>
    </message>
    <message>
        <source>Create a new wallet</source>
        <translation>Vytvořit novou peněženku</translation>
    </message>
    <message>
        <source>Restore wallet</source>
        <translation>Obnovit peněženku</translation>
    </message>
    <message>
        <source>Restore wallet from seed phrase or backup file</source>
        <translation>Obnovit peněženku ze seed fráze nebo záložního souboru</translation>
    </message>
    <message>
        <source>Import wallet</source>
        <translation>Importovat peněženku</translation>
    </message>
    <message>
        <source>Import existing .vwallet file</source>
        <translation>Importovat existující soubor .vwallet</translation>
    </message>
    <message>
        <source>Export wallet</source>
        <translation>Exportovat peněženku</translation>
    </message>
    <message>
        <source>Export wallet to .vwallet file</source>
        <translation>Exportovat peněženku do souboru .vwallet</translation>
    </message>
    <message>
        <source>Manage wallets</source>
        <translation>Spravovat peněženky</translation>
    </message>
    <message>
        <source>Open wallet manager</source>
        <translation>Otevřít správce peněženek</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Adresář</translation>
    </message>
    <message>
        <source>Named recipient addresses</source>
        <translation>Pojmenované adresy příjemců</translation>
    </message>
    <message>
        <source>Import Wallet</source>
        <translation>Import peněženky</translation>
    </message>
    <message>
        <source>Wallet files (*.vwallet)</source>
        <translation>Soubory peněženek (*.vwallet)</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Chyba importu</translation>
    </message>
    <message>
        <source>Wallets list</source>
        <translation>Seznam peněženek</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Peněženky</translation>
    </message>
    <message>
        <source>Outdated signature!</source>
        <translation>Zastaralý podpis!</translation>
    </message>
    <message>
        <source>Imported from node</source>
        <translation>Importováno z uzlu</translation>
    </message>
    <message>
        <source>Node wallet cannot be modified</source>
        <translation>Peněženku uzlu nelze upravit</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Odemknout peněženku</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Deaktivovat peněženku</translation>
    </message>
    <message>
        <source>You must unlock the wallet before you can delete it.</source>
        <translation>Před smazáním musíte peněženku odemknout.</translation>
    </message>
    <message>
        <source>Delete wallet</source>
        <translation>Smazat peněženku</translation>
    </message>
    <message>
        <source>Export Wallet</source>
        <translation>Exportovat peněženku</translation>
    </message>
    <message>
        <source>Select wallet to export</source>
        <translation>Vyberte peněženku k exportu</translation>
    </message>
    <message>
        <source>Node wallet</source>
        <translation>Peněženka uzlu</translation>
    </message>
    <message>
        <source>Imported wallet</source>
        <translation>Importovaná peněženka</translation>
    </message>
    <message>
        <source>App wallet</source>
        <translation>Peněženka aplikace</translation>
    </message>
    <message>
        <source>Wallet is locked</source>
        <translation>Peněženka je zamčená</translation>
    </message>
    <message>
        <source>Wallet is unlocked</source>
        <translation>Peněženka je odemčená</translation>
    </message>
    <message>
        <source>Node wallet cannot be exported</source>
        <translation>Peněženku uzlu nelze exportovat</translation>
    </message>
    <message>
        <source>Are you sure you would like to delete this wallet?</source>
        <translation>Opravdu chcete smazat tuto peněženku?</translation>
    </message>
    <message>
        <source>When the Wallet is restarted, this wallet will be re-ported from the vorteline node.</source>
        <translation>Po restartu aplikace Wallet bude tato peněženka znovu importována z uzlu vorteline.</translation>
    </message>
    <message>
        <source>I am sure that I want to delete this wallet</source>
        <translation>Jsem si jistý(á), že chci smazat tuto peněženku</translation>
    </message>
    <message>
        <source>Export error</source>
        <translation>Chyba exportu</translation>
    </message>
    <message>
        <source>Wallet exported to %1</source>
        <translation>Peněženka exportována do %1</translation>
    </message>
    <message>
        <source>The node cannot be reached: creating and restoring a wallet wait for it.</source>
        <translation>Uzel není dostupný: vytvoření a obnovení peněženky na něj čekají.</translation>
    </message>
    <message>
        <source>Delete the wallet %1</source>
        <translation>Smazat peněženku %1</translation>
    </message>
    <message>
        <source>Shows how to move the wallet %1 to a current signature</source>
        <translation>Ukáže, jak převést peněženku %1 na aktuální podpis</translation>
    </message>
</context>
<context>
    <name>ZyrWalletNames</name>
    <message>
        <source>The name %1 looks like the name of the wallet %2 (their letters look alike), so the two could be taken for one another. The existing wallet was kept; choose another name.</source>
        <translation>Název %1 vypadá jako název peněženky %2 (jejich písmena vypadají stejně), takže by se daly zaměnit. Stávající peněženka zůstala; zvolte jiný název.</translation>
    </message>
    <message>
        <source>The name %1 holds a character that cannot be seen or that turns the direction of the text (U+%2), so it would look like another name. Choose another name.</source>
        <translation>Název %1 obsahuje znak, který není vidět nebo který mění směr textu (U+%2), takže by vypadal jako jiný název. Zvolte jiný název.</translation>
    </message>
</context>
<context>
    <name>ZyrWalletOutdatedChecker</name>
    <message>
        <source>Wallets with outdated signatures</source>
        <translation>Peněženky se zastaralými podpisy</translation>
    </message>
    <message>
        <source>Our service is performing a security upgrade. Your current wallet uses an outdated signature type. Please, to avoid issues, create a new wallet and transfer your funds.</source>
        <translation>Naše služba provádí bezpečnostní upgrade. Vaše aktuální peněženka používá zastaralý typ podpisu. Abyste předešli problémům, vytvořte novou peněženku a převeďte na ni své prostředky.</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPage</name>
    <message>
        <source>You don’t have any wallets. Create a new wallet or import an existing one.</source>
        <translation>Nemáte žádné peněženky. Vytvořte novou peněženku nebo importujte existující.</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Začít</translation>
    </message>
    <message>
        <source>Wallet protected</source>
        <translation>Peněženka chráněna</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Odemknout peněženku</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Adresář</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokeny</translation>
    </message>
    <message>
        <source>Shared funds</source>
        <translation>Sdílené fondy</translation>
    </message>
    <message>
        <source> address: </source>
        <translation> adresa: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>Wallet loading...</source>
        <translation>Načítání peněženky...</translation>
    </message>
    <message>
        <source>Last Actions loading...</source>
        <translation>Načítání posledních akcí...</translation>
    </message>
    <message>
        <source>Data loading...</source>
        <translation>Načítání dat...</translation>
    </message>
    <message>
        <source>There are no tokens yet</source>
        <translation>Zatím nejsou žádné tokeny</translation>
    </message>
    <message>
        <source>Show less tokens</source>
        <translation>Zobrazit méně tokenů</translation>
    </message>
    <message>
        <source>Show all tokens</source>
        <translation>Zobrazit všechny tokeny</translation>
    </message>
    <message>
        <source>Last actions</source>
        <translation>Poslední akce</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Zůstatek</translation>
    </message>
    <message>
        <source>Wallet address</source>
        <translation>Adresa peněženky</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Přijmout</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Odeslat</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Nastavení peněženky</translation>
    </message>
    <message>
        <source>Show QR code</source>
        <translation>Zobrazit QR kód</translation>
    </message>
    <message>
        <source>The wallet is locked: unlock it to send tokens.</source>
        <translation>Peněženka je zamčená: odemkněte ji, abyste mohli odeslat tokeny.</translation>
    </message>
    <message>
        <source>Not confirmed since %1</source>
        <translation>Nepotvrzeno od %1</translation>
    </message>
    <message>
        <source>Not confirmed by the node</source>
        <translation>Uzel nepotvrdil</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Kopírovat adresu v síti %1</translation>
    </message>
    <message>
        <source>Show the %1 address as a QR code</source>
        <translation>Zobrazit adresu v síti %1 jako QR kód</translation>
    </message>
    <message>
        <source>A view of the current wallet</source>
        <translation>Pohled na aktuální peněženku</translation>
    </message>
    <message>
        <source>Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.</source>
        <translation>Offline: žádný uzel neodpovídá. Zkontrolujte, že uzel běží, a v Nastavení režim a adresu uzlu; Odeslat a Web3 na něj čekají.</translation>
    </message>
    <message>
        <source>The network shown</source>
        <translation>Zobrazená síť</translation>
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
        <translation>Zrušit</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPopups</name>
    <message>
        <source>Unlock wallet</source>
        <translation>Odemknout peněženku</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Odemknout</translation>
    </message>
    <message>
        <source>The wallet&apos;s activation has expired. </source>
        <translation>Platnost aktivace peněženky vypršela. </translation>
    </message>
    <message>
        <source>Enter the password of the wallet %1</source>
        <translation>Zadejte heslo peněženky %1</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Heslo</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 hodina</translation>
    </message>
    <message>
        <source>8 hours</source>
        <translation>8 hodin</translation>
    </message>
    <message>
        <source>24 hours</source>
        <translation>24 hodin</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Deaktivovat peněženku</translation>
    </message>
    <message>
        <source>Deactivate</source>
        <translation>Deaktivovat</translation>
    </message>
    <message>
        <source>Lock the wallet %1? Its password will be needed to use it again.</source>
        <translation>Zamknout peněženku %1? Pro její další použití bude potřeba heslo.</translation>
    </message>
    <message>
        <source>Create password for this wallet</source>
        <translation>Vytvořte heslo pro tuto peněženku</translation>
    </message>
    <message>
        <source>Create password</source>
        <translation>Vytvořit heslo</translation>
    </message>
    <message>
        <source>The wallet %1 has no password. Protect it with one?</source>
        <translation>Peněženka %1 nemá heslo. Chcete ji heslem chránit?</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Vytvořit</translation>
    </message>
    <message>
        <source>Password (Confirmation)</source>
        <translation>Heslo (potvrzení)</translation>
    </message>
    <message>
        <source>Wallet password must contain at least 4 characters</source>
        <translation>Heslo peněženky musí obsahovat alespoň 4 znaky</translation>
    </message>
    <message>
        <source>You entered two different passwords. Please try again.</source>
        <translation>Zadali jste dvě různá hesla. Zkuste to znovu.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Wrong password. Check it and try again.</source>
        <translation>Nesprávné heslo. Zkontrolujte je a zkuste to znovu.</translation>
    </message>
    <message>
        <source>The wallet could not be unlocked: %1</source>
        <translation>Peněženku se nepodařilo odemknout: %1</translation>
    </message>
    <message>
        <source>Unlocking...</source>
        <translation>Odemykání...</translation>
    </message>
    <message>
        <source>Password created</source>
        <translation>Heslo bylo vytvořeno</translation>
    </message>
    <message>
        <source>The password could not be created.</source>
        <translation>Heslo se nepodařilo vytvořit.</translation>
    </message>
    <message>
        <source>Unlock for</source>
        <translation>Odemknout na</translation>
    </message>
</context>
<context>
    <name>ZyrWalletSettingsSheet</name>
    <message>
        <source>Wallet settings</source>
        <translation>Nastavení peněženky</translation>
    </message>
    <message>
        <source>Node wallet cannot be modified</source>
        <translation>Peněženku uzlu nelze upravit</translation>
    </message>
    <message>
        <source>The wallet has no password.</source>
        <translation>Peněženka nemá heslo.</translation>
    </message>
    <message>
        <source>Wallet is locked</source>
        <translation>Peněženka je zamčená</translation>
    </message>
    <message>
        <source>Wallet is unlocked</source>
        <translation>Peněženka je odemčená</translation>
    </message>
    <message>
        <source>Set password</source>
        <translation>Nastavit heslo</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Odemknout peněženku</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Deaktivovat peněženku</translation>
    </message>
    <message>
        <source>Export wallet</source>
        <translation>Exportovat peněženku</translation>
    </message>
    <message>
        <source>Delete wallet</source>
        <translation>Smazat peněženku</translation>
    </message>
    <message>
        <source>You must unlock the wallet before you can delete it.</source>
        <translation>Před smazáním musíte peněženku odemknout.</translation>
    </message>
    <message>
        <source>Manage wallets</source>
        <translation>Spravovat peněženky</translation>
    </message>
    <message>
        <source>Add a wallet</source>
        <translation>Přidat peněženku</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Adresář</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Peněženka</translation>
    </message>
</context>
<context>
    <name>ZyrWalletStartSheet</name>
    <message>
        <source>Add a wallet</source>
        <translation>Přidat peněženku</translation>
    </message>
    <message>
        <source>Create a new wallet</source>
        <translation>Vytvořit novou peněženku</translation>
    </message>
    <message>
        <source>Restore a wallet</source>
        <translation>Obnovit peněženku</translation>
    </message>
    <message>
        <source>Import a wallet file</source>
        <translation>Importovat soubor peněženky</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Import Wallet</source>
        <translation>Import peněženky</translation>
    </message>
    <message>
        <source>Wallet files (*.vwallet)</source>
        <translation>Soubory peněženek (*.vwallet)</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Chyba importu</translation>
    </message>
</context>
<context>
    <name>ZyrWalletTab</name>
    <message>
        <source>Wallet:</source>
        <translation>Peněženka:</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Peněženky</translation>
    </message>
    <message>
        <source>Set password</source>
        <translation>Nastavit heslo</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Odemknout</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Zamknout</translation>
    </message>
    <message>
        <source>Create password for this wallet</source>
        <translation>Vytvořte heslo pro tuto peněženku</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Odemknout peněženku</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Deaktivovat peněženku</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Nastavení peněženky</translation>
    </message>
    <message>
        <source>Web3</source>
        <translation>Web3</translation>
    </message>
    <message>
        <source>Web3 Connect</source>
        <translation>Web3 připojení</translation>
    </message>
    <message numerus="yes">
        <source>Web3: %n active session(s)</source>
        <translation>
            <numerusform>Web3: %n aktivní relace</numerusform>
            <numerusform>Web3: %n aktivní relace</numerusform>
            <numerusform>Web3: %n aktivních relací</numerusform>
        </translation>
    </message>
    <message>
        <source>Web3: Ready</source>
        <translation>Web3: Připraveno</translation>
    </message>
    <message>
        <source>Web3: Connect to dApp</source>
        <translation>Web3: Připojit k dApp</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Odeslat</translation>
    </message>
    <message>
        <source>Send tokens to one or multiple recipients</source>
        <translation>Odeslat tokeny jednomu nebo více příjemcům</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokeny</translation>
    </message>
    <message>
        <source>Shared funds</source>
        <translation>Sdílené fondy</translation>
    </message>
    <message>
        <source>You don’t have any wallets. Create a new wallet or import an existing one.</source>
        <translation>Nemáte žádné peněženky. Vytvořte novou peněženku nebo importujte existující.</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Začít</translation>
    </message>
    <message>
        <source>Connecting to a node...</source>
        <translation>Připojování k uzlu...</translation>
    </message>
    <message>
        <source>Wallet data loading...</source>
        <translation>Načítání dat peněženky...</translation>
    </message>
    <message>
        <source>Creating wallet...</source>
        <translation>Vytváření peněženky...</translation>
    </message>
    <message>
        <source>Wallets loading...</source>
        <translation>Načítání peněženek...</translation>
    </message>
    <message>
        <source>Wallet address: </source>
        <translation>Adresa peněženky: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adresa zkopírována</translation>
    </message>
    <message>
        <source>Show QR code</source>
        <translation>Zobrazit QR kód</translation>
    </message>
    <message>
        <source>full balance:</source>
        <translation>celkový zůstatek:</translation>
    </message>
    <message>
        <source>available balance:</source>
        <translation>dostupný zůstatek:</translation>
    </message>
    <message>
        <source>Last actions</source>
        <translation>Poslední akce</translation>
    </message>
    <message>
        <source>Restore a wallet: follow the steps on the right.</source>
        <translation>Obnovení peněženky: postupujte podle kroků vpravo.</translation>
    </message>
    <message>
        <source>New wallet: follow the steps on the right.</source>
        <translation>Nová peněženka: postupujte podle kroků vpravo.</translation>
    </message>
    <message>
        <source>The wallet is locked: unlock it to send tokens.</source>
        <translation>Peněženka je zamčená: odemkněte ji, abyste mohli odeslat tokeny.</translation>
    </message>
    <message>
        <source>Not confirmed since %1</source>
        <translation>Nepotvrzeno od %1</translation>
    </message>
    <message>
        <source>Not confirmed by the node</source>
        <translation>Uzel nepotvrdil</translation>
    </message>
    <message>
        <source>Refresh balances</source>
        <translation>Obnovit zůstatky</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Kopírovat adresu v síti %1</translation>
    </message>
    <message>
        <source>Show the %1 address as a QR code</source>
        <translation>Zobrazit adresu v síti %1 jako QR kód</translation>
    </message>
    <message>
        <source>Current wallet</source>
        <translation>Aktuální peněženka</translation>
    </message>
    <message>
        <source>No address on this network: the wallet does not know the network&apos;s identifier, so it can show balances only.</source>
        <translation>V této síti není adresa: peněženka nezná identifikátor sítě, a proto může ukázat jen zůstatky.</translation>
    </message>
    <message>
        <source>Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.</source>
        <translation>Offline: žádný uzel neodpovídá. Zkontrolujte, že uzel běží, a v Nastavení režim a adresu uzlu; Odeslat a Web3 na něj čekají.</translation>
    </message>
    <message>
        <source>A view of the current wallet</source>
        <translation>Pohled na aktuální peněženku</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3ErrorPopup</name>
    <message>
        <source>Web3 Start Failed</source>
        <translation>Spuštění Web3 selhalo</translation>
    </message>
    <message>
        <source>The port on which the Web3 API server is running is occupied. If you have Vorteline Dashboard running, please turn it off.</source>
        <translation>Port, na kterém běží server Web3 API, je obsazený. Pokud máte spuštěný Vorteline Dashboard, vypněte ho.</translation>
    </message>
    <message>
        <source>Don&apos;t show again</source>
        <translation>Znovu nezobrazovat</translation>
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
        <translation>Místní připojení</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Otevřít v prohlížeči</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Odpojit</translation>
    </message>
    <message>
        <source>Session Details</source>
        <translation>Podrobnosti relace</translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation>Protokol:</translation>
    </message>
    <message>
        <source>Session ID:</source>
        <translation>ID relace:</translation>
    </message>
    <message>
        <source>Allowed Methods:</source>
        <translation>Povolené metody:</translation>
    </message>
    <message>
        <source>All methods allowed</source>
        <translation>Všechny metody povoleny</translation>
    </message>
    <message>
        <source>No methods specified</source>
        <translation>Nejsou určeny žádné metody</translation>
    </message>
    <message>
        <source>Hide the session&apos;s details</source>
        <translation>Skrýt podrobnosti relace</translation>
    </message>
    <message>
        <source>Show the session&apos;s details</source>
        <translation>Zobrazit podrobnosti relace</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3SessionsPanel</name>
    <message>
        <source>Connected dApps</source>
        <translation>Připojené dApp</translation>
    </message>
    <message numerus="yes">
        <source>Web3: %n active session(s)</source>
        <translation>
            <numerusform>Web3: %n aktivní relace</numerusform>
            <numerusform>Web3: %n aktivní relace</numerusform>
            <numerusform>Web3: %n aktivních relací</numerusform>
        </translation>
    </message>
    <message>
        <source>Web3: Ready</source>
        <translation>Web3: Připraveno</translation>
    </message>
    <message>
        <source>Web3: Disconnected</source>
        <translation>Web3: Odpojeno</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Připojit</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Připojování...</translation>
    </message>
    <message>
        <source>Waiting for dApp response</source>
        <translation>Čekání na odpověď dApp</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Žádné aktivní relace</translation>
    </message>
    <message>
        <source>Web3 Links</source>
        <translation>Web3 odkazy</translation>
    </message>
    <message>
        <source>No connected sites yet</source>
        <translation>Zatím žádné připojené weby</translation>
    </message>
    <message>
        <source>Remove site</source>
        <translation>Odebrat web</translation>
    </message>
    <message>
        <source>Disconnect Session?</source>
        <translation>Odpojit relaci?</translation>
    </message>
    <message>
        <source>Disconnect from</source>
        <translation>Odpojit od</translation>
    </message>
    <message>
        <source>this dApp</source>
        <translation>této dApp</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Odpojit</translation>
    </message>
    <message>
        <source>The WalletConnect relay cannot be reached now. Check the Internet connection and try again.</source>
        <translation>Relé WalletConnect teď není dostupné. Zkontrolujte připojení k internetu a zkuste to znovu.</translation>
    </message>
    <message>
        <source>The pairing did not succeed: %1</source>
        <translation>Spárování se nepodařilo: %1</translation>
    </message>
    <message>
        <source>The pairing did not succeed. Copy a new link from the dApp and try again.</source>
        <translation>Spárování se nepodařilo. Zkopírujte z dApp nový odkaz a zkuste to znovu.</translation>
    </message>
    <message>
        <source>older entry: name only</source>
        <translation>starší záznam: jen název</translation>
    </message>
    <message>
        <source>Allow %1</source>
        <translation>Povolit %1</translation>
    </message>
    <message>
        <source>Remove the site %1</source>
        <translation>Odebrat web %1</translation>
    </message>
    <message>
        <source>WalletConnect link</source>
        <translation>Odkaz WalletConnect</translation>
    </message>
</context>
<context>
    <name>ZyrWebServerController</name>
    <message>
        <source>The port %1 of the Web3 API is held by another program.</source>
        <translation>Port %1 rozhraní Web3 API drží jiný program.</translation>
    </message>
    <message>
        <source>The port %1 of the Web3 API is held by another program of your own user.</source>
        <translation>Port %1 rozhraní Web3 API drží jiný program vašeho vlastního uživatele.</translation>
    </message>
    <message>
        <source>The port %1 of the Web3 API is held by a program of another user, &quot;%2&quot;: the wallet does not serve dApps until that program lets it go.</source>
        <translation>Port %1 rozhraní Web3 API drží program jiného uživatele, „%2“: peněženka neobslouží dApps, dokud jej ten program neuvolní.</translation>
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
        <translation>Načítání...</translation>
    </message>
</context>
</TS>
