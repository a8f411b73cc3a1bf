<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>AllNodesBlock</name>
    <message>
        <source>Available nodes </source>
        <translation>Beschikbare nodes </translation>
    </message>
</context>
<context>
    <name>CertificateInfoItem</name>
    <message>
        <source>Date of creation</source>
        <translation>Aanmaakdatum</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domein</translation>
    </message>
    <message>
        <source>Expiration date</source>
        <translation>Vervaldatum</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organisatie</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Volledige naam</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Type handtekening</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>Ownership</source>
        <translation>Eigendom</translation>
    </message>
    <message>
        <source>Public key</source>
        <translation>Publieke sleutel</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>Metadata</translation>
    </message>
    <message>
        <source>Info about certificate</source>
        <translation>Certificaatinfo</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Gekopieerd</translation>
    </message>
</context>
<context>
    <name>CreateCertificateItem</name>
    <message>
        <source>Domain</source>
        <translation>Domein</translation>
    </message>
    <message>
        <source>Expiration date (DD.MM.YYYY)</source>
        <translation>Vervaldatum (DD.MM.JJJJ)</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organisatie</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Volledige naam</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Recovery certificate</source>
        <translation>Certificaat herstellen</translation>
    </message>
    <message>
        <source>Create certificate</source>
        <translation>Certificaat aanmaken</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Verplicht</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Certificate storage location</source>
        <translation>Opslaglocatie van het certificaat</translation>
    </message>
    <message>
        <source>Wallet - the ownership rights of the created certificate</source>
        <translation>Wallet - de eigendomsrechten van het aangemaakte certificaat</translation>
    </message>
    <message>
        <source>belong to the Vortelne Wallet application.</source>
        <translation>behoren tot de applicatie Vorteline Wallet.</translation>
    </message>
    <message>
        <source>Node - the ownership rights of the created certificate</source>
        <translation>Node - de eigendomsrechten van het aangemaakte certificaat</translation>
    </message>
    <message>
        <source>belong to node</source>
        <translation>behoren tot de node</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Wallet</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Using the seed phrase</source>
        <translation>Met de seedzin</translation>
    </message>
    <message>
        <source>Generation</source>
        <translation>Genereren</translation>
    </message>
    <message>
        <source>Generation with seed</source>
        <translation>Genereren met seedzin</translation>
    </message>
    <message>
        <source>Recovery method</source>
        <translation>Herstelmethode</translation>
    </message>
    <message>
        <source>24 words</source>
        <translation>24 woorden</translation>
    </message>
    <message>
        <source>12 words</source>
        <translation>12 woorden</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optioneel</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>Herstel</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Aanmaken</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>CreateFinishedItem</name>
    <message>
        <source>Done</source>
        <translation>Gereed</translation>
    </message>
</context>
<context>
    <name>CreateOrder</name>
    <message>
        <source>Order not found</source>
        <translation>Order niet gevonden</translation>
    </message>
    <message>
        <source>Order loaded</source>
        <translation>Order geladen</translation>
    </message>
    <message>
        <source>Maximum available: </source>
        <translation>Maximaal beschikbaar: </translation>
    </message>
    <message>
        <source>AoN policy: You must buy the entire order (</source>
        <translation>AON-beleid: u moet de volledige order kopen (</translation>
    </message>
    <message>
        <source>Minimum required: </source>
        <translation>Minimaal vereist: </translation>
    </message>
    <message>
        <source>No wallet selected</source>
        <translation>Geen wallet geselecteerd</translation>
    </message>
    <message>
        <source>Select token pair</source>
        <translation>Tokenpaar selecteren</translation>
    </message>
    <message>
        <source>Node is not installed</source>
        <translation>Node is niet geïnstalleerd</translation>
    </message>
    <message>
        <source>Node services are disabled</source>
        <translation>Node-services zijn uitgeschakeld</translation>
    </message>
    <message>
        <source>Node is not connected</source>
        <translation>Node is niet verbonden</translation>
    </message>
    <message>
        <source>Network is offline</source>
        <translation>Netwerk is offline</translation>
    </message>
    <message>
        <source>Network is syncing</source>
        <translation>Netwerk synchroniseert</translation>
    </message>
    <message>
        <source>Enter pay amount</source>
        <translation>Te betalen bedrag</translation>
    </message>
    <message>
        <source>Enter receive amount</source>
        <translation>Te ontvangen bedrag</translation>
    </message>
    <message>
        <source>Insufficient balance</source>
        <translation>Onvoldoende saldo</translation>
    </message>
    <message>
        <source>Insufficient %1 balance to pay commission</source>
        <translation>Onvoldoende %1-saldo om de kosten te betalen</translation>
    </message>
    <message>
        <source>Enter order hash</source>
        <translation>Voer de orderhash in</translation>
    </message>
    <message>
        <source>Load order first</source>
        <translation>Laad eerst een order</translation>
    </message>
    <message>
        <source>Amount exceeds available in order</source>
        <translation>Bedrag overschrijdt het beschikbare bedrag in de order</translation>
    </message>
    <message>
        <source>Min fill value cannot exceed receive amount</source>
        <translation>De min. uitvoeringswaarde mag het te ontvangen bedrag niet overschrijden</translation>
    </message>
    <message>
        <source>Percentage must be between 0 and 100</source>
        <translation>Het percentage moet tussen 0 en 100 liggen</translation>
    </message>
    <message>
        <source>Failed to get preliminary market execution data</source>
        <translation>Kan de voorlopige gegevens van de marktuitvoering niet ophalen</translation>
    </message>
    <message>
        <source>Order removed</source>
        <translation>Order verwijderd</translation>
    </message>
    <message>
        <source>Order updated</source>
        <translation>Order bijgewerkt</translation>
    </message>
    <message>
        <source>All orders cancelled</source>
        <translation>Alle orders geannuleerd</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Kopen</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MAX</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Markt</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limiet</translation>
    </message>
    <message>
        <source>By hash</source>
        <translation>Op hash</translation>
    </message>
    <message>
        <source>Type or paste order hash</source>
        <translation>Typ of plak de orderhash</translation>
    </message>
    <message>
        <source>Find order</source>
        <translation>Order zoeken</translation>
    </message>
    <message>
        <source>Available to buy</source>
        <translation>Beschikbaar om te kopen</translation>
    </message>
    <message>
        <source>Fill policy</source>
        <translation>Uitvoeringsbeleid</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>from origin</source>
        <translation>van origineel</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Elke</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Verkopen</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Saldo: </translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Koers</translation>
    </message>
    <message>
        <source>Price per %1</source>
        <translation>Prijs per %1</translation>
    </message>
    <message>
        <source>Set to market</source>
        <translation>Marktkoers gebruiken</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Geavanceerd</translation>
    </message>
    <message>
        <source>AON (All or Nothing)</source>
        <translation>AON (Alles of niets)</translation>
    </message>
    <message>
        <source>Min Amount</source>
        <translation>Min. bedrag</translation>
    </message>
    <message>
        <source>Min Percent</source>
        <translation>Min. percentage</translation>
    </message>
    <message>
        <source>Min % from Origin</source>
        <translation>Min % van origineel</translation>
    </message>
    <message>
        <source>Min Value</source>
        <translation>Min. waarde</translation>
    </message>
    <message>
        <source>Min %</source>
        <translation>Min %</translation>
    </message>
    <message>
        <source>Leftover</source>
        <translation>Restant</translation>
    </message>
    <message>
        <source>Creates an order for the remaining amount if there are no suitable orders in the book during execution</source>
        <translation>Maakt een order aan voor het resterende bedrag als er tijdens de uitvoering geen geschikte orders in het orderboek staan</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Rate cap</source>
        <translation>Koersplafond</translation>
    </message>
    <message>
        <source>Limits order selection by rate, excluding any orders that exceed the specified value.</source>
        <translation>Beperkt de orderselectie op koers en sluit alle orders uit die de opgegeven waarde overschrijden.</translation>
    </message>
    <message>
        <source>Max rate</source>
        <translation>Max. koers</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totaal</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Order aanmaken</translation>
    </message>
    <message>
        <source>Buy %1</source>
        <translation>%1 kopen</translation>
    </message>
    <message>
        <source>Create new order</source>
        <translation>Nieuwe order aanmaken</translation>
    </message>
    <message>
        <source>Name of order</source>
        <translation>Ordernaam</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Regio</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>uur</translation>
    </message>
    <message>
        <source>days</source>
        <translation>dagen</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>seconden</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prijs</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Aanmaken</translation>
    </message>
    <message>
        <source>This is a preliminary estimate based on the last market trade. Click &quot;%1&quot; below to get detailed execution data.</source>
        <translation>Dit is een voorlopige schatting op basis van de laatste markttransactie. Klik hieronder op &quot;%1&quot; voor gedetailleerde uitvoeringsgegevens.</translation>
    </message>
    <message>
        <source>Insufficient %1 balance to pay service fee</source>
        <translation>Onvoldoende %1-saldo voor de servicekosten</translation>
    </message>
    <message>
        <source>MIN</source>
        <translation>MIN</translation>
    </message>
    <message>
        <source>Expiration</source>
        <translation>Geldigheid</translation>
    </message>
    <message>
        <source>GTC (Good Till Cancel)</source>
        <translation>GTC (geldig tot annulering)</translation>
    </message>
    <message>
        <source>Tokens amount</source>
        <translation>Aantal tokens</translation>
    </message>
    <message>
        <source>Network Fee</source>
        <translation>Netwerkkosten</translation>
    </message>
    <message>
        <source>Service Fee</source>
        <translation>Servicekosten</translation>
    </message>
    <message>
        <source>Validator Fee</source>
        <translation>Validatorkosten</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Het bedrag is te groot</translation>
    </message>
</context>
<context>
    <name>CreateSharedFundsBottomScreen</name>
    <message>
        <source>New shared fund</source>
        <translation>Nieuw gedeeld fonds</translation>
    </message>
</context>
<context>
    <name>DefaultSharedFundsRightPanel</name>
    <message>
        <source>Actions</source>
        <translation>Acties</translation>
    </message>
    <message>
        <source>Create shared fund</source>
        <translation>Gedeeld fonds aanmaken</translation>
    </message>
</context>
<context>
    <name>DetailsSharedFundsBottomScreen</name>
    <message>
        <source>Shared funds details</source>
        <translation>Details gedeelde fondsen</translation>
    </message>
</context>
<context>
    <name>DetailsSharedFundsRightPanel</name>
    <message>
        <source>Shared funds details</source>
        <translation>Details gedeelde fondsen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>DexConfirmPopup</name>
    <message>
        <source>Insufficient %1 balance to pay commission</source>
        <translation>Onvoldoende %1-saldo om de kosten te betalen</translation>
    </message>
    <message>
        <source>Cancel All
Queued!</source>
        <translation>Alles annuleren
in wachtrij!</translation>
    </message>
    <message>
        <source>Migration
Queued!</source>
        <translation>Migratie
in wachtrij!</translation>
    </message>
    <message>
        <source>Migration
Completed!</source>
        <translation>Migratie
voltooid!</translation>
    </message>
    <message>
        <source>Cancel
Queued!</source>
        <translation>Annulering
in wachtrij!</translation>
    </message>
    <message>
        <source>Limit order</source>
        <translation>Limietorder</translation>
    </message>
    <message>
        <source>Order confirm</source>
        <translation>Order bevestigen</translation>
    </message>
    <message>
        <source>Buy by hash</source>
        <translation>Kopen op hash</translation>
    </message>
    <message>
        <source>Cancel order</source>
        <translation>Order annuleren</translation>
    </message>
    <message>
        <source>Cancel legacy order</source>
        <translation>Legacy-order annuleren</translation>
    </message>
    <message>
        <source>Cancel All Orders</source>
        <translation>Alle orders annuleren</translation>
    </message>
    <message>
        <source>Migration</source>
        <translation>Migratie</translation>
    </message>
    <message>
        <source>Limit Order</source>
        <translation>Limietorder</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Markt</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Kopen</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Verkopen</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>By Hash</source>
        <translation>Op hash</translation>
    </message>
    <message>
        <source>Orders to Cancel</source>
        <translation>Te annuleren orders</translation>
    </message>
    <message>
        <source>Migration Order</source>
        <translation>Migratieorder</translation>
    </message>
    <message>
        <source>Order to Cancel</source>
        <translation>Te annuleren order</translation>
    </message>
    <message>
        <source>Rate per %1</source>
        <translation>Koers per %1</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>Betalen</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Ontvangen</translation>
    </message>
    <message>
        <source>Dry-run precheck</source>
        <translation>Voorcontrole (dry-run)</translation>
    </message>
    <message>
        <source>Orders: %1</source>
        <translation>Orders: %1</translation>
    </message>
    <message>
        <source>Rate range</source>
        <translation>Koersbereik</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Fill Policy</source>
        <translation>Uitvoeringsbeleid</translation>
    </message>
    <message>
        <source>All or Nothing</source>
        <translation>Alles of niets</translation>
    </message>
    <message>
        <source>Min Amount: %1</source>
        <translation>Min. bedrag: %1</translation>
    </message>
    <message>
        <source>Min Percent: %1%</source>
        <translation>Min. percentage: %1%</translation>
    </message>
    <message>
        <source>Min from Origin: %1%</source>
        <translation>Min. van origineel: %1%</translation>
    </message>
    <message>
        <source>Leftover</source>
        <translation>Restant</translation>
    </message>
    <message>
        <source>Max execution rate</source>
        <translation>Max. uitvoeringskoers</translation>
    </message>
    <message>
        <source>Availability</source>
        <translation>Beschikbaarheid</translation>
    </message>
    <message>
        <source>Number of orders</source>
        <translation>Aantal orders</translation>
    </message>
    <message numerus="yes">
        <source>%n orders</source>
        <translation>
            <numerusform>%n order</numerusform>
            <numerusform>%n orders</numerusform>
        </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Paar</translation>
    </message>
    <message>
        <source>New Rate</source>
        <translation>Nieuwe koers</translation>
    </message>
    <message>
        <source>Total fee</source>
        <translation>Totale kosten</translation>
    </message>
    <message>
        <source>This action cannot be undone. The order will be permanently removed from the order book.</source>
        <translation>Deze actie kan niet ongedaan worden gemaakt. De order wordt definitief uit het orderboek verwijderd.</translation>
    </message>
    <message>
        <source>This action cannot be undone. The legacy order will be permanently cancelled and your tokens will be returned.</source>
        <translation>Deze actie kan niet ongedaan worden gemaakt. De legacy-order wordt definitief geannuleerd en uw tokens worden teruggestort.</translation>
    </message>
    <message>
        <source>This action cannot be undone. All orders will be permanently removed from the order book.</source>
        <translation>Deze actie kan niet ongedaan worden gemaakt. Alle orders worden definitief uit het orderboek verwijderd.</translation>
    </message>
    <message>
        <source>If matches exist your order will be instantly executed.
Your order will be migrated to the new DEX system. The order parameters will be preserved.</source>
        <translation>Als er overeenkomende orders zijn, wordt uw order direct uitgevoerd.
Uw order wordt gemigreerd naar het nieuwe DEX-systeem. De orderparameters blijven behouden.</translation>
    </message>
    <message>
        <source>Real execution values are calculated using current matching orders from dry-run</source>
        <translation>De werkelijke uitvoeringswaarden worden berekend met de huidige overeenkomende orders uit de dry-run</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Terug</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>Order annuleren</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>Alles annuleren</translation>
    </message>
    <message>
        <source>Migrate</source>
        <translation>Migreren</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bevestigen</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash gekopieerd</translation>
    </message>
    <message>
        <source>If there are no matching orders on the market, a new order will be created at the specified rate</source>
        <translation>Als er geen passende orders op de markt zijn, wordt een nieuwe order tegen de opgegeven koers aangemaakt</translation>
    </message>
    <message>
        <source>Only orders with rate greater than or equal to this value will be used during execution</source>
        <translation>Alleen orders met een koers groter dan of gelijk aan deze waarde worden bij de uitvoering gebruikt</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Network Fee</source>
        <translation>Netwerkkosten</translation>
    </message>
    <message>
        <source>Service Fee</source>
        <translation>Servicekosten</translation>
    </message>
    <message>
        <source>Validator Fee</source>
        <translation>Validatorkosten</translation>
    </message>
</context>
<context>
    <name>DexDonePopup</name>
    <message>
        <source>Order Created</source>
        <translation>Order aangemaakt</translation>
    </message>
    <message>
        <source>Trade Executed</source>
        <translation>Transactie uitgevoerd</translation>
    </message>
    <message>
        <source>Order Cancelled</source>
        <translation>Order geannuleerd</translation>
    </message>
    <message>
        <source>Orders Cancelled</source>
        <translation>Orders geannuleerd</translation>
    </message>
    <message>
        <source>Order Migrated</source>
        <translation>Order gemigreerd</translation>
    </message>
    <message>
        <source>Order Creation
Queued!</source>
        <translation>Orderaanmaak
in wachtrij!</translation>
    </message>
    <message>
        <source>Trade
Queued!</source>
        <translation>Transactie
in wachtrij!</translation>
    </message>
    <message>
        <source>Cancellation
Queued!</source>
        <translation>Annulering
in wachtrij!</translation>
    </message>
    <message>
        <source>Cancelled All
Queued!</source>
        <translation>Alle annuleringen
in wachtrij!</translation>
    </message>
    <message>
        <source>Migration
Queued!</source>
        <translation>Migratie
in wachtrij!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fout</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Gelukt</translation>
    </message>
    <message>
        <source>Queued!</source>
        <translation>In wachtrij!</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>Gelukt!</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gereed</translation>
    </message>
    <message>
        <source>View trade history</source>
        <translation>Handelsgeschiedenis bekijken</translation>
    </message>
    <message>
        <source>View orders</source>
        <translation>Orders bekijken</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash gekopieerd</translation>
    </message>
</context>
<context>
    <name>DexGraph</name>
    <message>
        <source>Candles</source>
        <translation>Kaarsen</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Lijn</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Volledig scherm</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoog</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Laag</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Slot</translation>
    </message>
    <message>
        <source>Save Chart Screenshot</source>
        <translation>Screenshot van grafiek opslaan</translation>
    </message>
    <message>
        <source>PNG Images (*.png)</source>
        <translation>PNG-afbeeldingen (*.png)</translation>
    </message>
    <message>
        <source>Screenshot saved</source>
        <translation>Screenshot opgeslagen</translation>
    </message>
    <message>
        <source>Failed to save screenshot</source>
        <translation>Screenshot opslaan mislukt</translation>
    </message>
</context>
<context>
    <name>DexLightweightChart</name>
    <message>
        <source>Chart WebView failed to load</source>
        <translation>Grafiek-WebView kon niet worden geladen</translation>
    </message>
    <message>
        <source>No data for view</source>
        <translation>Geen gegevens</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Laden...</translation>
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
        <translation>Node zoeken op MAC-adres</translation>
    </message>
</context>
<context>
    <name>ExchangeBuySellPanel</name>
    <message>
        <source>Error. Enter the amount and the price as numbers</source>
        <translation>Fout. Voer het bedrag en de prijs in als getallen</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Saldo:</translation>
    </message>
    <message>
        <source>Buy %1</source>
        <translation>%1 kopen</translation>
    </message>
    <message>
        <source>Sell %1</source>
        <translation>%1 verkopen</translation>
    </message>
</context>
<context>
    <name>ExchangeChartPanel</name>
    <message>
        <source>Regular mode</source>
        <translation>Normale modus</translation>
    </message>
    <message>
        <source>Advanced mode</source>
        <translation>Geavanceerde modus</translation>
    </message>
    <message>
        <source>Preparing data...</source>
        <translation>Gegevens voorbereiden...</translation>
    </message>
    <message>
        <source>24h High</source>
        <translation>24u hoog</translation>
    </message>
    <message>
        <source>24h Low</source>
        <translation>24u laag</translation>
    </message>
    <message>
        <source>Open: </source>
        <translation>Open: </translation>
    </message>
    <message>
        <source>High: </source>
        <translation>Hoog: </translation>
    </message>
    <message>
        <source>Low: </source>
        <translation>Laag: </translation>
    </message>
    <message>
        <source>Close: </source>
        <translation>Slot: </translation>
    </message>
    <message>
        <source>Change: </source>
        <translation>Wijziging: </translation>
    </message>
</context>
<context>
    <name>ExchangeCreateOrder</name>
    <message>
        <source>Error. Enter the amount and the price as numbers</source>
        <translation>Fout. Voer het bedrag en de prijs in als getallen</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Order aanmaken</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Saldo:</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Kopen</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Verkopen</translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>Verkopen </translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>Kopen </translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limiet</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Markt</translation>
    </message>
    <message>
        <source>Stop limit</source>
        <translation>Stop-limiet</translation>
    </message>
</context>
<context>
    <name>ExchangeHome</name>
    <message>
        <source>Create order</source>
        <translation>Order aanmaken</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Mijn orders</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderBook</name>
    <message>
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prijs</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Bedrag</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totaal</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderFields</name>
    <message>
        <source>Price</source>
        <translation>Prijs</translation>
    </message>
    <message>
        <source>Not</source>
        <translation>Niet</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 dag</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 dagen</translation>
    </message>
    <message>
        <source>3 days</source>
        <translation>3 dagen</translation>
    </message>
    <message>
        <source>Expires in</source>
        <translation>Verloopt over</translation>
    </message>
    <message>
        <source>Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.</source>
        <translation>Waarschuwing! Om te unstaken moet u precies het gestakete bedrag aan zorb in uw wallet hebben.</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Verkopen</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Kopen</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Aanmaken</translation>
    </message>
    <message>
        <source>Amount of %1 for sale</source>
        <translation>Hoeveelheid %1 te koop</translation>
    </message>
    <message>
        <source>Amount of %1 to receive</source>
        <translation>Hoeveelheid %1 te ontvangen</translation>
    </message>
    <message>
        <source>Total %1 to receive</source>
        <translation>Totaal %1 te ontvangen</translation>
    </message>
    <message>
        <source>Total %1 for sale</source>
        <translation>Totaal %1 te koop</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Het bedrag is te groot</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderResult</name>
    <message>
        <source>Order creation
error!</source>
        <translation>Fout bij aanmaken
van order!</translation>
    </message>
    <message>
        <source>Placed to queue</source>
        <translation>In wachtrij geplaatst</translation>
    </message>
    <message>
        <source>Order created
successfully!</source>
        <translation>Order succesvol
aangemaakt!</translation>
    </message>
    <message>
        <source>Click on «Orders» to view
the status of your order</source>
        <translation>Klik op «Orders» om de status
van uw order te bekijken</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gereed</translation>
    </message>
</context>
<context>
    <name>ExchangeOrders</name>
    <message>
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Mijn orders</translation>
    </message>
    <message>
        <source>Order history</source>
        <translation>Ordergeschiedenis</translation>
    </message>
    <message>
        <source>Placed to queue</source>
        <translation>In wachtrij geplaatst</translation>
    </message>
    <message>
        <source>Order removed</source>
        <translation>Order verwijderd</translation>
    </message>
    <message>
        <source>Error order remove</source>
        <translation>Fout bij verwijderen order</translation>
    </message>
    <message>
        <source>Last update</source>
        <translation>Laatste update</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Paar</translation>
    </message>
    <message>
        <source>Amount (</source>
        <translation>Bedrag (</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prijs</translation>
    </message>
    <message>
        <source>You pay</source>
        <translation>U betaalt</translation>
    </message>
    <message>
        <source>Your receive</source>
        <translation>U ontvangt</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Bedrag</translation>
    </message>
    <message>
        <source>Order rate</source>
        <translation>Orderkoers</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Aangemaakt</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Uitgevoerd</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Zijde</translation>
    </message>
    <message>
        <source>network</source>
        <translation>netwerk</translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>Kopen </translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>Verkopen </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Kopen</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Verkopen</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Periode</translation>
    </message>
    <message>
        <source>1 Day</source>
        <translation>1 dag</translation>
    </message>
    <message>
        <source>1 Week</source>
        <translation>1 week</translation>
    </message>
    <message>
        <source>1 Month</source>
        <translation>1 maand</translation>
    </message>
    <message>
        <source>3 Month</source>
        <translation>3 maanden</translation>
    </message>
    <message>
        <source>6 Month</source>
        <translation>6 maanden</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>Order details</source>
        <translation>Orderdetails</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>Order Hash</source>
        <translation>Orderhash</translation>
    </message>
    <message>
        <source>Sell Token</source>
        <translation>Verkooptoken</translation>
    </message>
    <message>
        <source>Buy Token</source>
        <translation>Aankooptoken</translation>
    </message>
    <message>
        <source>Created Unix Time</source>
        <translation>Aangemaakt (Unix-tijd)</translation>
    </message>
</context>
<context>
    <name>ExchangePairSelector</name>
    <message>
        <source>Search</source>
        <translation>Zoeken</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Paar</translation>
    </message>
</context>
<context>
    <name>ExchangeSwapForm</name>
    <message>
        <source>Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.</source>
        <translation>Waarschuwing! Om te unstaken moet u precies het gestakete bedrag aan zorb in uw wallet hebben.</translation>
    </message>
    <message>
        <source>There are not enough tokens available. Not enough to pay the network usage fee. 
%1
%2</source>
        <translation>Er zijn onvoldoende tokens beschikbaar. Onvoldoende om de netwerkkosten te betalen. 
%1
%2</translation>
    </message>
    <message>
        <source>Fee = %1</source>
        <translation>Kosten = %1</translation>
    </message>
    <message>
        <source>Current value = %1</source>
        <translation>Huidige waarde = %1</translation>
    </message>
    <message>
        <source>There are not enough tokens available. Not enough to pay the fee. 
%1
%2</source>
        <translation>Er zijn onvoldoende tokens beschikbaar. Onvoldoende om de kosten te betalen. 
%1
%2</translation>
    </message>
    <message>
        <source>There are not enough tokens available, taking into account all commissions. 
%1
%2</source>
        <translation>Er zijn onvoldoende tokens beschikbaar, rekening houdend met alle kosten. 
%1
%2</translation>
    </message>
    <message>
        <source>Necessary = %1</source>
        <translation>Vereist = %1</translation>
    </message>
    <message>
        <source>Available = %1</source>
        <translation>Beschikbaar = %1</translation>
    </message>
    <message>
        <source>Error. Enter the amount and the rate as numbers</source>
        <translation>Fout. Voer het bedrag en de koers in als getallen</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limiet</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Markt</translation>
    </message>
    <message>
        <source>You pay</source>
        <translation>U betaalt</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Saldo:</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MAX</translation>
    </message>
    <message>
        <source>You receive</source>
        <translation>U ontvangt</translation>
    </message>
    <message>
        <source>Set to market</source>
        <translation>Marktkoers gebruiken</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Order aanmaken</translation>
    </message>
    <message>
        <source>Limit price is %1% higher than the market. You will be selling your %2 exceedingly cheap</source>
        <translation>De limietprijs is %1% hoger dan de markt. U verkoopt uw %2 uitzonderlijk goedkoop</translation>
    </message>
    <message>
        <source>Limit price is %1% lower than the market. You will be selling your %2 exceedingly expensive</source>
        <translation>De limietprijs is %1% lager dan de markt. U verkoopt uw %2 uitzonderlijk duur</translation>
    </message>
    <message>
        <source>Pay %1 at rate</source>
        <translation>%1 betalen tegen koers</translation>
    </message>
</context>
<context>
    <name>ExchangeTokenList</name>
    <message>
        <source>Select a token</source>
        <translation>Selecteer een token</translation>
    </message>
    <message>
        <source>Search by name</source>
        <translation>Zoeken op naam</translation>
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
        <translation>Wallet: </translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Wallets</translation>
    </message>
    <message>
        <source>Token: </source>
        <translation>Token: </translation>
    </message>
    <message>
        <source>None</source>
        <translation>Geen</translation>
    </message>
    <message>
        <source>Token balance: </source>
        <translation>Tokensaldo: </translation>
    </message>
</context>
<context>
    <name>ExpandableFeeWidget</name>
    <message>
        <source>Low</source>
        <translation>Laag</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normaal</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoog</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Kosten</translation>
    </message>
</context>
<context>
    <name>FailureWords</name>
    <message>
        <source>Nothing was sent: the wallet does not hold enough for the amount and its fees. Lower the amount or add funds, then try again.</source>
        <translation>Er is niets verzonden: de portemonnee heeft niet genoeg voor het bedrag en de kosten. Verlaag het bedrag of vul het saldo aan en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Nothing was sent: the certificate to sign with could not be read. Check it under Certificates, then try again.</source>
        <translation>Er is niets verzonden: het certificaat om mee te ondertekenen kon niet worden gelezen. Controleer het onder Certificaten en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>The node did not answer in time: the operation may not have gone out. Look at Last actions before you try again.</source>
        <translation>De node antwoordde niet op tijd: de bewerking is mogelijk niet verzonden. Kijk bij Laatste acties voordat u het opnieuw probeert.</translation>
    </message>
    <message>
        <source>The operation did not go out and nothing was sent. Try again; if it fails again, the log says more.</source>
        <translation>De bewerking is niet uitgevoerd en er is niets verzonden. Probeer het opnieuw; mislukt het weer, dan staat er meer in het logboek.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node refused the operation (&quot;%1&quot;). Check what you entered and try again.</source>
        <translation>Er is niets verzonden: de node weigerde de bewerking (&quot;%1&quot;). Controleer wat u hebt ingevoerd en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Nothing was sent: the site&apos;s session ended before the transfer went out.</source>
        <translation>Er is niets verzonden: de sessie van de site eindigde voordat de overboeking verstuurd werd.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet could not read the node&apos;s network fee address. Check that the node&apos;s network is set up, then try again.</source>
        <translation>Er is niets verzonden: de wallet kon het adres voor de netwerkkosten van de node niet lezen. Controleer of het netwerk van de node is ingesteld en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet could not read the node&apos;s network fee. Check that the node&apos;s network is set up, then try again.</source>
        <translation>Er is niets verzonden: de wallet kon de netwerkkosten van de node niet lezen. Controleer of het netwerk van de node is ingesteld en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>The node had a fault of its own (HTTP %1) and did not take the operation; nothing you entered is wrong. Try again in a few minutes; if it goes on, the node&apos;s operator has to look at it.</source>
        <translation>De node had een eigen fout (HTTP %1) en heeft de bewerking niet aangenomen; wat u invoerde is niet fout. Probeer het over een paar minuten opnieuw; blijft het gebeuren, dan moet de beheerder van de node ernaar kijken.</translation>
    </message>
    <message>
        <source>The node lists this transfer neither in its mempool nor in its ledger: it may not have been sent. Check the node, then send it again if it is not in the history.</source>
        <translation>De node toont deze overboeking niet in zijn mempool en niet in zijn grootboek: ze is misschien niet verzonden. Controleer de node en verstuur ze opnieuw als ze niet in de geschiedenis staat.</translation>
    </message>
    <message>
        <source>Nothing was sent: the disk that holds the wallet&apos;s data (%1) is full. Free some space on it, then send again.</source>
        <translation>Er is niets verzonden: de schijf met de gegevens van de wallet (%1) is vol. Maak er ruimte op vrij en verzend opnieuw.</translation>
    </message>
    <message>
        <source>Nothing was sent: the disk that holds the wallet&apos;s data is full. Free some space on it, then send again.</source>
        <translation>Er is niets verzonden: de schijf met de gegevens van de wallet is vol. Maak er ruimte op vrij en verzend opnieuw.</translation>
    </message>
    <message>
        <source>Nothing was sent: the folder that holds the wallet&apos;s data (%1) cannot be written to. Check its permissions or free the disk, then send again.</source>
        <translation>Er is niets verzonden: in de map met de gegevens van de wallet (%1) kan niet worden geschreven. Controleer de rechten of maak de schijf vrij en verzend opnieuw.</translation>
    </message>
    <message>
        <source>Nothing was sent: the folder that holds the wallet&apos;s data cannot be written to. Check its permissions or free the disk, then send again.</source>
        <translation>Er is niets verzonden: in de map met de gegevens van de wallet kan niet worden geschreven. Controleer de rechten of maak de schijf vrij en verzend opnieuw.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node does not offer this operation (&quot;%1&quot;); nothing you entered is wrong. Check that the node is set up for it (its version and networks), then try again.</source>
        <translation>Er is niets verzonden: de node biedt deze bewerking niet aan (&quot;%1&quot;); niets wat u invoerde is fout. Controleer of de node ervoor is ingericht (versie en netwerken) en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node&apos;s network fee changed to %1 after you approved. Send again to see the new fee and approve it.</source>
        <translation>Er is niets verzonden: de netwerkkosten van de node zijn na uw goedkeuring gewijzigd in %1. Verzend opnieuw om de nieuwe kosten te zien en goed te keuren.</translation>
    </message>
    <message>
        <source>Nothing was sent: the recipient&apos;s address is of another network than the tokens. Check the address and the network, then try again.</source>
        <translation>Er is niets verzonden: het adres van de ontvanger hoort bij een ander netwerk dan de tokens. Controleer het adres en het netwerk en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet is locked, so its key could not sign. Unlock the wallet with its password, then send again.</source>
        <translation>Er is niets verzonden: de portemonnee is vergrendeld, dus de sleutel kon niet ondertekenen. Ontgrendel de portemonnee met zijn wachtwoord en verzend opnieuw.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet stopped the operation before it reached the node (&quot;%1&quot;). Check what you entered and try again.</source>
        <translation>Er is niets verzonden: de portemonnee stopte de bewerking voordat die de node bereikte (&quot;%1&quot;). Controleer wat u invoerde en probeer het opnieuw.</translation>
    </message>
</context>
<context>
    <name>IUIFormatter</name>
    <message>
        <source>Requested by:</source>
        <translation>Aangevraagd door:</translation>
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
        <translation>DEX Legacy</translation>
    </message>
    <message>
        <source>Validator&apos;s fee</source>
        <translation>Validatorkosten</translation>
    </message>
</context>
<context>
    <name>MasterNodeTexts</name>
    <message>
        <source>Certificate verification</source>
        <translation>Certificaatverificatie</translation>
    </message>
    <message>
        <source>Creating and verification a certificate</source>
        <translation>Certificaat aanmaken en verifiëren</translation>
    </message>
    <message>
        <source>Configuring the node</source>
        <translation>Node configureren</translation>
    </message>
    <message>
        <source>Rebooting the node</source>
        <translation>Node herstarten</translation>
    </message>
    <message>
        <source>Publishing your node</source>
        <translation>Uw node publiceren</translation>
    </message>
    <message>
        <source>Locking tokens</source>
        <translation>Tokens vergrendelen</translation>
    </message>
    <message>
        <source>Requesting to become a master node</source>
        <translation>Aanvraag om masternode te worden</translation>
    </message>
    <message>
        <source>Creating an order for the validator fee</source>
        <translation>Order aanmaken voor de validatorkosten</translation>
    </message>
    <message>
        <source>Deleting an order</source>
        <translation>Order verwijderen</translation>
    </message>
    <message>
        <source>Returning the configuration settings</source>
        <translation>Configuratie-instellingen terugzetten</translation>
    </message>
    <message>
        <source>Return of m-tokens</source>
        <translation>Teruggave van m-tokens</translation>
    </message>
    <message>
        <source>Deleting a node</source>
        <translation>Node verwijderen</translation>
    </message>
    <message>
        <source>Stopping the node</source>
        <translation>Node stoppen</translation>
    </message>
    <message>
        <source>Launching the node</source>
        <translation>Node starten</translation>
    </message>
    <message>
        <source>There is no certificate name or signature.</source>
        <translation>Er is geen certificaatnaam of handtekening.</translation>
    </message>
    <message>
        <source>An empty value was specified for freezing m-tokens.</source>
        <translation>Er is een lege waarde opgegeven voor het bevriezen van m-tokens.</translation>
    </message>
    <message>
        <source>Other problems. Contact customer support.</source>
        <translation>Andere problemen. Neem contact op met de klantenondersteuning.</translation>
    </message>
    <message>
        <source>No stake delegate hash found in the mempool.</source>
        <translation>Geen hash van de stake-delegatie gevonden in de mempool.</translation>
    </message>
    <message>
        <source>No stake delegate hash found in the queue.</source>
        <translation>Geen hash van de stake-delegatie gevonden in de wachtrij.</translation>
    </message>
    <message>
        <source>There are node configuration problems.</source>
        <translation>Er zijn problemen met de nodeconfiguratie.</translation>
    </message>
    <message>
        <source>The transaction may have failed.</source>
        <translation>De transactie is mogelijk mislukt.</translation>
    </message>
    <message>
        <source>The value of the desired commission was not found.</source>
        <translation>De waarde van de gewenste kosten is niet gevonden.</translation>
    </message>
    <message>
        <source>The transaction was not created.</source>
        <translation>De transactie is niet aangemaakt.</translation>
    </message>
    <message>
        <source>There was a problem with the detention of tokens, we need to make another attempt.</source>
        <translation>Er was een probleem bij het vasthouden van de tokens; er moet een nieuwe poging worden gedaan.</translation>
    </message>
    <message>
        <source>The commission payment order has not been created.</source>
        <translation>De order voor het betalen van de kosten is niet aangemaakt.</translation>
    </message>
    <message>
        <source>Couldn&apos;t create a certificate.</source>
        <translation>Kan geen certificaat aanmaken.</translation>
    </message>
    <message>
        <source>The public key of the certificate was not found.</source>
        <translation>De publieke sleutel van het certificaat is niet gevonden.</translation>
    </message>
    <message>
        <source>Couldn&apos;t copy the file.</source>
        <translation>Kan het bestand niet kopiëren.</translation>
    </message>
    <message>
        <source>Other problems.</source>
        <translation>Andere problemen.</translation>
    </message>
    <message>
        <source>The list of nodes has not been received.</source>
        <translation>De lijst met nodes is niet ontvangen.</translation>
    </message>
    <message>
        <source>I couldn&apos;t add a node.</source>
        <translation>Kan de node niet toevoegen.</translation>
    </message>
    <message>
        <source>There was a problem with the return of tokens.</source>
        <translation>Er was een probleem bij de teruggave van de tokens.</translation>
    </message>
    <message>
        <source>No stake invalidate hash found in the mempool.</source>
        <translation>Geen hash van de stake-invalidatie gevonden in de mempool.</translation>
    </message>
    <message>
        <source>Problems with stopping the node.</source>
        <translation>Problemen bij het stoppen van de node.</translation>
    </message>
    <message>
        <source>There is a problem with launching the node. You may not have confirmed the launch.</source>
        <translation>Er is een probleem bij het starten van de node. Mogelijk hebt u de start niet bevestigd.</translation>
    </message>
    <message>
        <source>The previous master node has not been registered yet.</source>
        <translation>De vorige masternode is nog niet geregistreerd.</translation>
    </message>
    <message>
        <source>The certificate name is not specified correctly</source>
        <translation>De certificaatnaam is niet correct opgegeven</translation>
    </message>
    <message>
        <source>There is no path to the certificate.</source>
        <translation>Er is geen pad naar het certificaat.</translation>
    </message>
    <message>
        <source>The wallet name is not specified.</source>
        <translation>De walletnaam is niet opgegeven.</translation>
    </message>
    <message>
        <source>This wallet name was not found in the list of wallets.</source>
        <translation>Deze walletnaam is niet gevonden in de lijst met wallets.</translation>
    </message>
    <message>
        <source>You need to unlock your wallet.</source>
        <translation>U moet uw wallet ontgrendelen.</translation>
    </message>
    <message>
        <source>The wallet must belong to the node.</source>
        <translation>De wallet moet bij de node horen.</translation>
    </message>
    <message>
        <source>At least 100000 $%1 ready for staking or at least 100 %2 (received for prior stakes in total of at least 100000 $%1)</source>
        <translation>Minimaal 100000 $%1 gereed om te staken of minimaal 100 %2 (ontvangen voor eerdere stakes van in totaal minimaal 100000 $%1)</translation>
    </message>
    <message>
        <source>At least 10000 $%1 ready for staking or at least 10 %2 (received for prior stakes in total of at least 10000 $%1)</source>
        <translation>Minimaal 10000 $%1 gereed om te staken of minimaal 10 %2 (ontvangen voor eerdere stakes van in totaal minimaal 10000 $%1)</translation>
    </message>
    <message>
        <source>The specified value is less than the minimum required.</source>
        <translation>De opgegeven waarde is lager dan het vereiste minimum.</translation>
    </message>
    <message>
        <source>The balance is less than the stake you entered.</source>
        <translation>Het saldo is lager dan de ingevoerde inzet.</translation>
    </message>
    <message>
        <source>Your node is not in the network&apos;s node list yet. Retry in a few minutes, or cancel the registration.</source>
        <translation>Uw node staat nog niet in de nodelijst van het netwerk. Probeer het over een paar minuten opnieuw, of annuleer de registratie.</translation>
    </message>
    <message>
        <source>The wallet could not read the node&apos;s state.</source>
        <translation>De wallet kon de status van de node niet lezen.</translation>
    </message>
    <message>
        <source>The node&apos;s configuration could not be written.</source>
        <translation>De configuratie van de node kon niet worden geschreven.</translation>
    </message>
    <message>
        <source>The stake amount cannot be read.</source>
        <translation>Het inzetbedrag kan niet worden gelezen.</translation>
    </message>
    <message>
        <source>The stake to return was not found in the registration.</source>
        <translation>De terug te geven inzet is niet gevonden in de registratie.</translation>
    </message>
    <message>
        <source>The stake transaction was not confirmed in time. Retry to keep following it.</source>
        <translation>De inzettransactie is niet op tijd bevestigd. Probeer opnieuw om haar te blijven volgen.</translation>
    </message>
    <message>
        <source>The node&apos;s configuration can only be changed for the node on this computer, in local node mode.</source>
        <translation>De configuratie kan alleen worden gewijzigd voor de node op deze computer, in de lokale nodemodus.</translation>
    </message>
    <message>
        <source>The node did not answer in time.</source>
        <translation>De node heeft niet op tijd geantwoord.</translation>
    </message>
    <message>
        <source>The network has not accepted your node as a master node yet. Retry to keep waiting, or cancel the registration.</source>
        <translation>Het netwerk heeft uw node nog niet als masternode aanvaard. Probeer opnieuw om verder te wachten, of annuleer de registratie.</translation>
    </message>
    <message>
        <source>The node&apos;s record could not be removed from the network&apos;s node list.</source>
        <translation>De vermelding van de node kon niet uit de nodelijst van het netwerk worden verwijderd.</translation>
    </message>
    <message>
        <source>The stake transaction was rejected.</source>
        <translation>De inzettransactie is geweigerd.</translation>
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
        <translation>Offline — niet verbonden met het netwerk</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Wordt gestart</translation>
    </message>
    <message>
        <source>Preparing to connect</source>
        <translation>Verbinding wordt voorbereid</translation>
    </message>
    <message>
        <source>Connecting to other nodes</source>
        <translation>Verbinden met andere nodes</translation>
    </message>
    <message>
        <source>Connected to other nodes</source>
        <translation>Verbonden met andere nodes</translation>
    </message>
    <message>
        <source>Asking for a network address</source>
        <translation>Netwerkadres wordt aangevraagd</translation>
    </message>
    <message>
        <source>Catching up with the network</source>
        <translation>Bijwerken met het netwerk</translation>
    </message>
    <message>
        <source>Not known: the node did not say</source>
        <translation>Onbekend: de node meldde het niet</translation>
    </message>
    <message>
        <source>Not known (the node says &quot;%1&quot;)</source>
        <translation>Onbekend (de node meldt &quot;%1&quot;)</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Go online</source>
        <translation>Online gaan</translation>
    </message>
    <message>
        <source>Go offline</source>
        <translation>Offline gaan</translation>
    </message>
</context>
<context>
    <name>NewSharedFundsRightPanel</name>
    <message>
        <source>New shared funds</source>
        <translation>Nieuwe gedeelde fondsen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>OrderBook</name>
    <message>
        <source>Order book</source>
        <translation>Orderboek</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Bids</source>
        <translation>Biedingen</translation>
    </message>
    <message>
        <source>Asks</source>
        <translation>Vragen</translation>
    </message>
    <message>
        <source>Buy %1%</source>
        <translation>Kopen %1%</translation>
    </message>
    <message>
        <source>Sell %1%</source>
        <translation>Verkopen %1%</translation>
    </message>
    <message>
        <source>Price(%1)</source>
        <translation>Prijs(%1)</translation>
    </message>
    <message>
        <source>Amount(%1)</source>
        <translation>Hoeveelheid(%1)</translation>
    </message>
    <message>
        <source>Total(%1)</source>
        <translation>Totaal(%1)</translation>
    </message>
    <message>
        <source>No orders available</source>
        <translation>Geen orders beschikbaar</translation>
    </message>
</context>
<context>
    <name>OrderDetailsPopup</name>
    <message>
        <source>Order Created</source>
        <translation>Order aangemaakt</translation>
    </message>
    <message>
        <source>Order Closed</source>
        <translation>Order gesloten</translation>
    </message>
    <message>
        <source>Order Updated</source>
        <translation>Order bijgewerkt</translation>
    </message>
    <message>
        <source>Market Fill</source>
        <translation>Marktuitvoering</translation>
    </message>
    <message>
        <source>Partial Fill</source>
        <translation>Deels uitgevoerd</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Gebeurtenis</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash gekopieerd</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Kopen</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Verkopen</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>In wachtrij</translation>
    </message>
    <message>
        <source>Initial Amount</source>
        <translation>Beginbedrag</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Bedrag</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Ontvangen</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Resterend</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Koers</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>Bewerkingen</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Uitgevoerd</translation>
    </message>
    <message>
        <source>Remaining: %1 %2</source>
        <translation>Resterend: %1 %2</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Geannuleerd</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Voltooid</translation>
    </message>
    <message>
        <source>No transactions found</source>
        <translation>Geen transacties gevonden</translation>
    </message>
    <message>
        <source>Final Amount</source>
        <translation>Eindbedrag</translation>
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
        <translation>Selecteer een netwerk.</translation>
    </message>
    <message>
        <source>Please input price.</source>
        <translation>Voer de prijs in.</translation>
    </message>
    <message>
        <source>Please input amount units.</source>
        <translation>Voer het aantal eenheden in.</translation>
    </message>
    <message>
        <source>Please input node address in selected network: </source>
        <translation>Voer het nodeadres in het geselecteerde netwerk in: </translation>
    </message>
    <message>
        <source>Please select certifiacte.</source>
        <translation>Selecteer een certificaat.</translation>
    </message>
    <message>
        <source>Please input region.</source>
        <translation>Voer de regio in.</translation>
    </message>
    <message>
        <source>Please select continent.</source>
        <translation>Selecteer een continent.</translation>
    </message>
    <message>
        <source>Please input fee value.</source>
        <translation>Voer de kosten in.</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richting</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prijs</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Locatie</translation>
    </message>
    <message>
        <source>Node address</source>
        <translation>Nodeadres</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Paar</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Bedrag</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Uitgevoerd</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Koers</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Aangemaakt</translation>
    </message>
    <message>
        <source>Order Type</source>
        <translation>Ordertype</translation>
    </message>
    <message>
        <source>Date copied</source>
        <translation>Datum gekopieerd</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash gekopieerd</translation>
    </message>
    <message>
        <source>Amount copied</source>
        <translation>Bedrag gekopieerd</translation>
    </message>
    <message>
        <source>Buy Token</source>
        <translation>Aankooptoken</translation>
    </message>
    <message>
        <source>Sell Token</source>
        <translation>Verkooptoken</translation>
    </message>
    <message>
        <source>Rate copied</source>
        <translation>Koers gekopieerd</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versie</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Eenheden</translation>
    </message>
    <message>
        <source>Price copied</source>
        <translation>Prijs gekopieerd</translation>
    </message>
    <message>
        <source>Price Token</source>
        <translation>Prijstoken</translation>
    </message>
    <message>
        <source>Price Unit</source>
        <translation>Prijseenheid</translation>
    </message>
    <message>
        <source>Node Location</source>
        <translation>Nodelocatie</translation>
    </message>
    <message>
        <source>Location copied</source>
        <translation>Locatie gekopieerd</translation>
    </message>
    <message>
        <source>Node Address</source>
        <translation>Nodeadres</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
</context>
<context>
    <name>OrdersTabs</name>
    <message>
        <source>No orders</source>
        <translation>Geen orders</translation>
    </message>
    <message>
        <source>No trades</source>
        <translation>Geen transacties</translation>
    </message>
    <message>
        <source>No active orders</source>
        <translation>Geen actieve orders</translation>
    </message>
    <message>
        <source>No order history</source>
        <translation>Geen ordergeschiedenis</translation>
    </message>
    <message>
        <source>No migration orders</source>
        <translation>Geen migratieorders</translation>
    </message>
    <message>
        <source>Min </source>
        <translation>Min </translation>
    </message>
    <message>
        <source>% from origin</source>
        <translation>% van origineel</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Elke</translation>
    </message>
    <message>
        <source>Creating</source>
        <translation>Aanmaken</translation>
    </message>
    <message>
        <source>Removing</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Migrating</source>
        <translation>Migreren</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>In behandeling</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash gekopieerd</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Voltooid</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Geannuleerd</translation>
    </message>
    <message>
        <source>Partial</source>
        <translation>Deels</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Actief</translation>
    </message>
    <message>
        <source>All orders</source>
        <translation>Alle orders</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Mijn orders</translation>
    </message>
    <message>
        <source>Trade history</source>
        <translation>Handelsgeschiedenis</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Kopen</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Verkopen</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Cancel all orders</source>
        <translation>Alle orders annuleren</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Geschiedenis</translation>
    </message>
    <message>
        <source>Migration</source>
        <translation>Migratie</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Paar</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>Betalen</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Beschikbaar</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Ontvangen</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Koers</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Actie</translation>
    </message>
    <message>
        <source>in queue</source>
        <translation>in wachtrij</translation>
    </message>
    <message>
        <source>in mempool</source>
        <translation>in mempool</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>In wachtrij</translation>
    </message>
    <message>
        <source>Mempool</source>
        <translation>Mempool</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>Aankoop</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>This is my order</source>
        <translation>Dit is mijn order</translation>
    </message>
    <message>
        <source>Operation performed on another device. Insufficient data.</source>
        <translation>Bewerking uitgevoerd op een ander apparaat. Onvoldoende gegevens.</translation>
    </message>
    <message>
        <source>Migrate</source>
        <translation>Migreren</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Fill policy</source>
        <translation>Uitvoeringsbeleid</translation>
    </message>
    <message>
        <source>VLScan</source>
        <translation>VLScan</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
</context>
<context>
    <name>PendingWindrawalsSharedFundsRightPanel</name>
    <message>
        <source>Pending withdrawals</source>
        <translation>Openstaande opnames</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>PendingWithdrawalsSharedFundsBottomScreen</name>
    <message>
        <source>Pending Withdrawals</source>
        <translation>Openstaande opnames</translation>
    </message>
</context>
<context>
    <name>PopupBatchTransaction</name>
    <message>
        <source>Invalid recipient address</source>
        <translation>Ongeldig ontvangstadres</translation>
    </message>
    <message>
        <source>Enter an amount greater than zero</source>
        <translation>Voer een bedrag groter dan nul in</translation>
    </message>
    <message>
        <source>Not enough funds to pay the fee</source>
        <translation>Onvoldoende tegoed om de kosten te betalen</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Kosten niet gevonden</translation>
    </message>
    <message>
        <source>No funds of this token</source>
        <translation>Geen tegoed van deze token</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Verzenden</translation>
    </message>
    <message>
        <source>Balance: %1 %2</source>
        <translation>Saldo: %1 %2</translation>
    </message>
    <message>
        <source>Recipient address</source>
        <translation>Ontvangstadres</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Bedrag</translation>
    </message>
    <message>
        <source>Add recipient</source>
        <translation>Ontvanger toevoegen</translation>
    </message>
    <message>
        <source>Network fee: </source>
        <translation>Netwerkkosten: </translation>
    </message>
    <message>
        <source>Validator fee: </source>
        <translation>Validatorkosten: </translation>
    </message>
    <message>
        <source>Transfer queued</source>
        <translation>Overboeking in wachtrij</translation>
    </message>
    <message>
        <source>Transfer sent</source>
        <translation>Overboeking verzonden</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Recipient %1</source>
        <translation>Ontvanger %1</translation>
    </message>
    <message>
        <source>Remove recipient %1</source>
        <translation>Ontvanger %1 verwijderen</translation>
    </message>
    <message>
        <source>The amounts add up to more than any balance can hold.</source>
        <translation>De bedragen samen zijn meer dan een saldo kan bevatten.</translation>
    </message>
    <message>
        <source>Not enough %1 to pay the fee: the fee is %2 %1, the balance is %3 %1.</source>
        <translation>Niet genoeg %1 om de kosten te betalen: de kosten zijn %2 %1, het saldo is %3 %1.</translation>
    </message>
    <message>
        <source>Not enough %1: the transfer and its fee need %2 %1, the balance is %3 %1.</source>
        <translation>Niet genoeg %1: de overboeking met kosten vraagt %2 %1, het saldo is %3 %1.</translation>
    </message>
    <message>
        <source>Not enough %1: the transfer needs %2 %1, the balance is %3 %1.</source>
        <translation>Niet genoeg %1: de overboeking vraagt %2 %1, het saldo is %3 %1.</translation>
    </message>
    <message>
        <source>The wallet holds no tokens on %1: choose another network, or receive tokens on this one first.</source>
        <translation>De portemonnee heeft geen tokens op %1: kies een ander netwerk, of ontvang eerst tokens op dit netwerk.</translation>
    </message>
    <message>
        <source>This address is of %1, not %2</source>
        <translation>Dit adres hoort bij %1, niet bij %2</translation>
    </message>
</context>
<context>
    <name>PopupInfoPanel</name>
    <message>
        <source>System information</source>
        <translation>Systeeminformatie</translation>
    </message>
    <message>
        <source>MAC address: </source>
        <translation>MAC-adres: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>CPU-belasting: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Geheugengebruik: </translation>
    </message>
    <message>
        <source>System uptime: </source>
        <translation>Uptime systeem: </translation>
    </message>
    <message>
        <source>Wallet uptime: </source>
        <translation>Uptime wallet: </translation>
    </message>
    <message>
        <source>Memory: </source>
        <translation>Geheugen: </translation>
    </message>
    <message>
        <source>Memory free: </source>
        <translation>Vrij geheugen: </translation>
    </message>
    <message>
        <source>Node version: </source>
        <translation>Nodeversie: </translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Uptime node: </translation>
    </message>
    <message>
        <source>Node status: </source>
        <translation>Nodestatus: </translation>
    </message>
    <message>
        <source>Node RSS: </source>
        <translation>Node-RSS: </translation>
    </message>
    <message>
        <source>Log size: </source>
        <translation>Loggrootte: </translation>
    </message>
    <message>
        <source>DB size: </source>
        <translation>DB-grootte: </translation>
    </message>
    <message>
        <source>Chain size: </source>
        <translation>Ketengrootte: </translation>
    </message>
</context>
<context>
    <name>PopupRefillSharedFundsTransaction</name>
    <message>
        <source>Refill shared funds</source>
        <translation>Gedeelde fondsen aanvullen</translation>
    </message>
</context>
<context>
    <name>PopupWithdrawalSharedFundsTransaction</name>
    <message>
        <source>Request withdrawal</source>
        <translation>Opname aanvragen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Warning</source>
        <translation>Waarschuwing</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; is already running.</source>
        <translation>De applicatie &apos;%1&apos; is al actief.</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: %2.</source>
        <translation>De applicatie &apos;%1&apos; kan niet starten: %2.</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: the path of its data folder is too long for this system (%2).</source>
        <translation>De applicatie &apos;%1&apos; kan niet starten: het pad van de gegevensmap is te lang voor dit systeem (%2).</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: its single-instance lock %2 cannot be opened (%3).</source>
        <translation>De toepassing &apos;%1&apos; kan niet starten: haar vergrendeling voor één exemplaar %2 kan niet worden geopend (%3).</translation>
    </message>
</context>
<context>
    <name>QueuedWriteProcessor</name>
    <message>
        <source>Wallet data is not available</source>
        <translation>Walletgegevens zijn niet beschikbaar</translation>
    </message>
    <message>
        <source>Network is empty</source>
        <translation>Geen netwerk opgegeven</translation>
    </message>
    <message>
        <source>Network %1 not found</source>
        <translation>Netwerk %1 niet gevonden</translation>
    </message>
    <message>
        <source>Wallet address is empty</source>
        <translation>Geen walletadres opgegeven</translation>
    </message>
    <message>
        <source>Wallet address not found</source>
        <translation>Walletadres niet gevonden</translation>
    </message>
    <message>
        <source>Wallet not found for address</source>
        <translation>Geen wallet gevonden bij dit adres</translation>
    </message>
    <message>
        <source>Wallet %1 not found</source>
        <translation>Wallet %1 niet gevonden</translation>
    </message>
    <message>
        <source>Address %1 does not belong to wallet %2</source>
        <translation>Adres %1 hoort niet bij wallet %2</translation>
    </message>
    <message>
        <source>Access to wallet %1 is not allowed</source>
        <translation>Toegang tot wallet %1 is niet toegestaan</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Kosten niet gevonden</translation>
    </message>
    <message>
        <source>Transaction cancelled</source>
        <translation>Transactie geannuleerd</translation>
    </message>
    <message>
        <source>You cancelled the transaction</source>
        <translation>U hebt de transactie geannuleerd</translation>
    </message>
    <message>
        <source>The node&apos;s network fee changed from %1 to %2 %3 after the form read it. Nothing is signed yet: check the new fee, then confirm again.</source>
        <translation>De netwerkkosten van de node zijn gewijzigd van %1 naar %2 %3 nadat het formulier ze las. Er is nog niets ondertekend: controleer de nieuwe kosten en bevestig opnieuw.</translation>
    </message>
    <message>
        <source>The wallet %1 is locked: its key cannot sign. Unlock it with its password (Wallet, then Unlock) and this approval can be confirmed.</source>
        <translation>De portemonnee %1 is vergrendeld: de sleutel kan niet ondertekenen. Ontgrendel hem met zijn wachtwoord (Portemonnee, dan Ontgrendelen) en deze goedkeuring kan worden bevestigd.</translation>
    </message>
    <message>
        <source>The wallet %1 is locked: its key cannot sign. Unlock it with its password (Wallet, then Unlock), then ask again.</source>
        <translation>De portemonnee %1 is vergrendeld: de sleutel kan niet ondertekenen. Ontgrendel hem met zijn wachtwoord (Portemonnee, dan Ontgrendelen) en vraag het opnieuw.</translation>
    </message>
</context>
<context>
    <name>RefillBottomScreen</name>
    <message>
        <source>Refill shared funds</source>
        <translation>Gedeelde fondsen aanvullen</translation>
    </message>
</context>
<context>
    <name>RightStackView</name>
    <message>
        <source>Top up</source>
        <translation>Opwaarderen</translation>
    </message>
    <message>
        <source>Refund</source>
        <translation>Terugbetaling</translation>
    </message>
    <message>
        <source>Receipts</source>
        <translation>Ontvangsten</translation>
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
        <translation>Acties gedeeld fonds</translation>
    </message>
    <message>
        <source>Refill</source>
        <translation>Aanvullen</translation>
    </message>
    <message>
        <source>Request withdrawal</source>
        <translation>Opname aanvragen</translation>
    </message>
    <message>
        <source>Pending withdrawals </source>
        <translation>Openstaande opnames </translation>
    </message>
    <message>
        <source>Verificators </source>
        <translation>Verificateurs </translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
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
        <translation>Voer de tag van het gedeelde fonds in</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Wallet</translation>
    </message>
    <message>
        <source>Add funds</source>
        <translation>Tegoed toevoegen</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Saldo: </translation>
    </message>
    <message>
        <source>Verificators</source>
        <translation>Verificateurs</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>Add me as verificator</source>
        <translation>Mij als verificateur toevoegen</translation>
    </message>
    <message>
        <source>Add wallet address</source>
        <translation>Walletadres toevoegen</translation>
    </message>
    <message>
        <source>Add another address</source>
        <translation>Nog een adres toevoegen</translation>
    </message>
    <message>
        <source>Signature threshold</source>
        <translation>Handtekeningdrempel</translation>
    </message>
    <message>
        <source>Minimum required signatures</source>
        <translation>Minimaal vereiste handtekeningen</translation>
    </message>
    <message>
        <source>Create shared fund</source>
        <translation>Gedeeld fonds aanmaken</translation>
    </message>
    <message>
        <source>Copy the address of verificator %1</source>
        <translation>Adres van verificateur %1 kopiëren</translation>
    </message>
    <message>
        <source>Remove verificator %1</source>
        <translation>Verificateur %1 verwijderen</translation>
    </message>
</context>
<context>
    <name>SharedFundsDetailsContent</name>
    <message>
        <source>Address</source>
        <translation>Adres</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>Tx Hash</source>
        <translation>Tx-hash</translation>
    </message>
    <message>
        <source>Tx Hash Final</source>
        <translation>Definitieve tx-hash</translation>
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
        <translation>Adres maker</translation>
    </message>
    <message>
        <source>Signature Treshhold</source>
        <translation>Handtekeningdrempel</translation>
    </message>
    <message>
        <source>Verificators</source>
        <translation>Verificateurs</translation>
    </message>
    <message>
        <source>Waiting Operations Count</source>
        <translation>Aantal wachtende bewerkingen</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>Waiting Operations Hashes</source>
        <translation>Hashes van wachtende bewerkingen</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash gekopieerd</translation>
    </message>
    <message>
        <source>Owner Addresses</source>
        <translation>Eigenaarsadressen</translation>
    </message>
    <message>
        <source>Copy info</source>
        <translation>Info kopiëren</translation>
    </message>
    <message>
        <source>Details copied</source>
        <translation>Details gekopieerd</translation>
    </message>
</context>
<context>
    <name>SharedFundsDoneContent</name>
    <message>
        <source>Done</source>
        <translation>Gereed</translation>
    </message>
</context>
<context>
    <name>SharedFundsList</name>
    <message>
        <source>Wallet address: </source>
        <translation>Walletadres: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>Tag:</translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>Adres: </translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Saldo:</translation>
    </message>
    <message>
        <source>Verificators:</source>
        <translation>Verificateurs:</translation>
    </message>
    <message>
        <source>Signature threshold:</source>
        <translation>Handtekeningdrempel:</translation>
    </message>
</context>
<context>
    <name>SharedFundsLogic</name>
    <message>
        <source>&lt;tag is empty&gt;</source>
        <translation>&lt;tag is leeg&gt;</translation>
    </message>
    <message>
        <source>Invalid wallet address</source>
        <translation>Ongeldig walletadres</translation>
    </message>
    <message>
        <source>Tag is required</source>
        <translation>Tag is verplicht</translation>
    </message>
    <message>
        <source>Network must be selected</source>
        <translation>Selecteer een netwerk</translation>
    </message>
    <message>
        <source>Wallet must be selected</source>
        <translation>Selecteer een wallet</translation>
    </message>
    <message>
        <source>Selected wallet must be activated</source>
        <translation>De geselecteerde wallet moet geactiveerd zijn</translation>
    </message>
    <message>
        <source>Cannot get wallet address for selected network</source>
        <translation>Kan het walletadres voor het geselecteerde netwerk niet ophalen</translation>
    </message>
    <message>
        <source>Amount is required</source>
        <translation>Bedrag is verplicht</translation>
    </message>
    <message>
        <source>Token is not selected</source>
        <translation>Geen token geselecteerd</translation>
    </message>
    <message>
        <source>At least one verificator address is required</source>
        <translation>Er is minimaal één verificateuradres vereist</translation>
    </message>
    <message>
        <source>Signature threshold is required</source>
        <translation>Handtekeningdrempel is verplicht</translation>
    </message>
    <message>
        <source>Valid positive signature threshold is required</source>
        <translation>Een geldige positieve handtekeningdrempel is vereist</translation>
    </message>
    <message>
        <source>Signature threshold cannot exceed number of verificators</source>
        <translation>De handtekeningdrempel mag het aantal verificateurs niet overschrijden</translation>
    </message>
    <message>
        <source>Error processing network information</source>
        <translation>Fout bij het verwerken van netwerkinformatie</translation>
    </message>
    <message>
        <source>Not enough available tokens. Maximum value with fee = %1.</source>
        <translation>Onvoldoende beschikbare tokens. Maximale waarde inclusief kosten = %1.</translation>
    </message>
    <message>
        <source>Not enough available tokens for fee. Balance = %1. Current fee value = %2</source>
        <translation>Onvoldoende beschikbare tokens voor de kosten. Saldo = %1. Huidige kosten = %2</translation>
    </message>
    <message>
        <source>No tokens for create transaction</source>
        <translation>Geen tokens om een transactie aan te maken</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Onbekende fout</translation>
    </message>
    <message>
        <source>Network is not available</source>
        <translation>Netwerk is niet beschikbaar</translation>
    </message>
    <message>
        <source>Transaction hash is not available</source>
        <translation>Transactiehash is niet beschikbaar</translation>
    </message>
    <message>
        <source>Selected wallet not found</source>
        <translation>Geselecteerde wallet niet gevonden</translation>
    </message>
    <message>
        <source>Valid refill amount is required</source>
        <translation>Een geldig aanvulbedrag is vereist</translation>
    </message>
    <message>
        <source>Invalid refill amount</source>
        <translation>Ongeldig aanvulbedrag</translation>
    </message>
    <message>
        <source>Not enough tokens for refill. Balance = %1. Required = %2</source>
        <translation>Onvoldoende tokens om aan te vullen. Saldo = %1. Vereist = %2</translation>
    </message>
    <message>
        <source>Insufficient funds for transaction</source>
        <translation>Onvoldoende tegoed voor de transactie</translation>
    </message>
    <message>
        <source>At least one recipient is required</source>
        <translation>Er is minimaal één ontvanger vereist</translation>
    </message>
    <message>
        <source>Recipient address is required for recipient #</source>
        <translation>Ontvangstadres is verplicht voor ontvanger #</translation>
    </message>
    <message>
        <source>Invalid recipient address format for recipient #</source>
        <translation>Ongeldige adresindeling voor ontvanger #</translation>
    </message>
    <message>
        <source>Valid amount is required for recipient #</source>
        <translation>Een geldig bedrag is vereist voor ontvanger #</translation>
    </message>
    <message>
        <source>Invalid amount for recipient #</source>
        <translation>Ongeldig bedrag voor ontvanger #</translation>
    </message>
    <message>
        <source>Total amount must be greater than zero</source>
        <translation>Het totaalbedrag moet groter zijn dan nul</translation>
    </message>
    <message>
        <source>Insufficient shared funds balance. Available: %1 %2, Requested: %3 %2</source>
        <translation>Onvoldoende saldo in gedeelde fondsen. Beschikbaar: %1 %2, gevraagd: %3 %2</translation>
    </message>
    <message>
        <source>Not enough tokens for fee. Balance = %1. Required fee = %2</source>
        <translation>Onvoldoende tokens voor de kosten. Saldo = %1. Vereiste kosten = %2</translation>
    </message>
    <message>
        <source>Insufficient funds for transaction fee</source>
        <translation>Onvoldoende tegoed voor de transactiekosten</translation>
    </message>
    <message>
        <source>Sign error</source>
        <translation>Ondertekenfout</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>In wachtrij</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>Ondertekend</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Het bedrag is te groot</translation>
    </message>
</context>
<context>
    <name>SharedFundsOwners</name>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
</context>
<context>
    <name>SharedFundsPendingContent</name>
    <message>
        <source>Sign error</source>
        <translation>Ondertekenfout</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>Ondertekend</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Uitgaand</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Tijdstempel:</translation>
    </message>
    <message>
        <source>Verificators:</source>
        <translation>Verificateurs:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adres:</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>Ondertekenen</translation>
    </message>
    <message>
        <source>You have already signed</source>
        <translation>U hebt al ondertekend</translation>
    </message>
</context>
<context>
    <name>SharedFundsRefillForm</name>
    <message>
        <source>From</source>
        <translation>Van</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Naar</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Bedrag</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MAX</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Saldo: </translation>
    </message>
    <message>
        <source>Validator fee</source>
        <translation>Validatorkosten</translation>
    </message>
    <message>
        <source>Fee cannot be set above maximum: %1</source>
        <translation>De kosten kunnen niet hoger zijn dan het maximum: %1</translation>
    </message>
    <message>
        <source>Fee cannot be set below minimum: %1</source>
        <translation>De kosten kunnen niet lager zijn dan het minimum: %1</translation>
    </message>
    <message>
        <source>Refill</source>
        <translation>Aanvullen</translation>
    </message>
</context>
<context>
    <name>SharedFundsScreen</name>
    <message>
        <source>Create shared fund</source>
        <translation>Gedeeld fonds aanmaken</translation>
    </message>
    <message>
        <source>Id queue:
</source>
        <translation>Wachtrij-ID:
</translation>
    </message>
    <message>
        <source>Id queue copied</source>
        <translation>Wachtrij-ID gekopieerd</translation>
    </message>
    <message>
        <source> address: </source>
        <translation> adres: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>Show less shared funds</source>
        <translation>Minder gedeelde fondsen tonen</translation>
    </message>
    <message>
        <source>Show all shared funds</source>
        <translation>Alle gedeelde fondsen tonen</translation>
    </message>
    <message>
        <source>Shared Fund
Placed to queue</source>
        <translation>Gedeeld fonds
in wachtrij geplaatst</translation>
    </message>
    <message>
        <source>Shared fund
Created successfully!</source>
        <translation>Gedeeld fonds
succesvol aangemaakt!</translation>
    </message>
    <message>
        <source>Shared fund
Creating error</source>
        <translation>Gedeeld fonds
fout bij aanmaken</translation>
    </message>
    <message>
        <source>Address:
</source>
        <translation>Adres:
</translation>
    </message>
    <message>
        <source>Refill
Placed to queue</source>
        <translation>Aanvulling
in wachtrij geplaatst</translation>
    </message>
    <message>
        <source>Refill
Successfully!</source>
        <translation>Aanvulling
gelukt!</translation>
    </message>
    <message>
        <source>Refill
Error!</source>
        <translation>Aanvullen
mislukt!</translation>
    </message>
    <message>
        <source>Hash:
</source>
        <translation>Hash:
</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash gekopieerd</translation>
    </message>
    <message>
        <source>Shared funds
Placed to queue</source>
        <translation>Gedeelde fondsen
in wachtrij geplaatst</translation>
    </message>
    <message>
        <source>Shared funds
Created successfully!</source>
        <translation>Gedeelde fondsen
succesvol aangemaakt!</translation>
    </message>
    <message>
        <source>Shared funds
Error create!</source>
        <translation>Gedeelde fondsen
fout bij aanmaken!</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Het %1-adres kopiëren</translation>
    </message>
</context>
<context>
    <name>SharedFundsVerificatorsContent</name>
    <message>
        <source> total</source>
        <translation> totaal</translation>
    </message>
</context>
<context>
    <name>SharedFundsWithdrawalForm</name>
    <message>
        <source>Invalid wallet address</source>
        <translation>Ongeldig walletadres</translation>
    </message>
    <message>
        <source>No valid recipients found</source>
        <translation>Geen geldige ontvangers gevonden</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Waarschuwing</translation>
    </message>
    <message>
        <source>One or more recipient addresses belong to a shared fund. Sending tokens to a shared fund address may result in loss of funds. Do you want to continue?</source>
        <translation>Een of meer ontvangstadressen horen bij een gedeeld fonds. Het verzenden van tokens naar het adres van een gedeeld fonds kan leiden tot verlies van tegoed. Wilt u doorgaan?</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Van</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Naar</translation>
    </message>
    <message>
        <source>Select from address book</source>
        <translation>Selecteren uit adresboek</translation>
    </message>
    <message>
        <source>Scan QR code with camera</source>
        <translation>QR-code scannen met camera</translation>
    </message>
    <message>
        <source>Scan QR from file</source>
        <translation>QR scannen uit bestand</translation>
    </message>
    <message>
        <source>Recipient address list</source>
        <translation>Lijst met ontvangstadressen</translation>
    </message>
    <message>
        <source>Hide addresses</source>
        <translation>Adressen verbergen</translation>
    </message>
    <message>
        <source>Show more addresses</source>
        <translation>Meer adressen tonen</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totaal</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Totaalbedrag</translation>
    </message>
    <message>
        <source>Equal</source>
        <translation>Gelijk</translation>
    </message>
    <message>
        <source>Equal split</source>
        <translation>Gelijk verdelen</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Aangepast</translation>
    </message>
    <message>
        <source>Custom amounts</source>
        <translation>Aangepaste bedragen</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Bedrag</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MAX</translation>
    </message>
    <message>
        <source>Each gets: </source>
        <translation>Per adres: </translation>
    </message>
    <message>
        <source>Each address will receive: </source>
        <translation>Elk adres ontvangt: </translation>
    </message>
    <message>
        <source>Total amount: </source>
        <translation>Totaalbedrag: </translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Saldo: </translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Verzenden</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Het bedrag is te groot</translation>
    </message>
    <message>
        <source>Copy the shared fund&apos;s address</source>
        <translation>Adres van het gedeelde fonds kopiëren</translation>
    </message>
    <message>
        <source>Recipient address</source>
        <translation>Ontvangstadres</translation>
    </message>
    <message>
        <source>Add recipient</source>
        <translation>Ontvanger toevoegen</translation>
    </message>
</context>
<context>
    <name>ShellLogic</name>
    <message>
        <source>Unknown</source>
        <translation>Onbekend</translation>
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
        <translation>Beschrijving:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificaat:</translation>
    </message>
    <message>
        <source>Methods:</source>
        <translation>Methoden:</translation>
    </message>
    <message>
        <source>Session lifetime:</source>
        <translation>Sessieduur:</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n dag</numerusform>
            <numerusform>%n dagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Approve</source>
        <translation>Goedkeuren</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Weigeren</translation>
    </message>
    <message>
        <source>Requested by:</source>
        <translation>Aangevraagd door:</translation>
    </message>
    <message>
        <source>%1 (as the dApp claims; not verified)</source>
        <translation>%1 (zoals de dApp beweert; niet geverifieerd)</translation>
    </message>
    <message>
        <source>Unknown (not verified)</source>
        <translation>Onbekend (niet geverifieerd)</translation>
    </message>
    <message>
        <source>A program on this computer (no web page)</source>
        <translation>Een programma op deze computer (geen webpagina)</translation>
    </message>
    <message>
        <source>shares its name with another site</source>
        <translation>deelt zijn naam met een andere site</translation>
    </message>
    <message>
        <source>Networks:</source>
        <translation>Netwerken:</translation>
    </message>
    <message>
        <source>Wallets:</source>
        <translation>Wallets:</translation>
    </message>
    <message>
        <source>None with an address on these networks</source>
        <translation>Geen met een adres op deze netwerken</translation>
    </message>
    <message>
        <source>Access:</source>
        <translation>Toegang:</translation>
    </message>
    <message>
        <source>It can read these wallets and networks (addresses, balances, history, orders) and ask you to sign; nothing is signed or sent without your approval.</source>
        <translation>Hij kan deze wallets en netwerken lezen (adressen, saldi, geschiedenis, orders) en u vragen te ondertekenen; niets wordt ondertekend of verzonden zonder uw goedkeuring.</translation>
    </message>
</context>
<context>
    <name>StatsRow</name>
    <message>
        <source>Select pair</source>
        <translation>Paar selecteren</translation>
    </message>
    <message>
        <source>24h Change</source>
        <translation>24u wijziging</translation>
    </message>
    <message>
        <source>24h Max</source>
        <translation>24u max</translation>
    </message>
    <message>
        <source>24h Min</source>
        <translation>24u min</translation>
    </message>
    <message>
        <source>24h Vol</source>
        <translation>24u vol.</translation>
    </message>
</context>
<context>
    <name>TextDetailsTx</name>
    <message>
        <source>Copy %1</source>
        <translation>%1 kopiëren</translation>
    </message>
</context>
<context>
    <name>TokenSelectorPopup</name>
    <message>
        <source>Select token</source>
        <translation>Token selecteren</translation>
    </message>
    <message>
        <source>Search token...</source>
        <translation>Token zoeken...</translation>
    </message>
    <message>
        <source>Pairs with: %1</source>
        <translation>Paren met: %1</translation>
    </message>
    <message>
        <source>No tokens found</source>
        <translation>Geen tokens gevonden</translation>
    </message>
    <message>
        <source>No tokens available</source>
        <translation>Geen tokens beschikbaar</translation>
    </message>
</context>
<context>
    <name>TrackedNodesBlock</name>
    <message>
        <source>Tracked nodes </source>
        <translation>Gevolgde nodes </translation>
    </message>
</context>
<context>
    <name>TxInfo</name>
    <message>
        <source>Transaction details</source>
        <translation>Transactiedetails</translation>
    </message>
    <message>
        <source>Close the transaction details</source>
        <translation>Transactiedetails sluiten</translation>
    </message>
</context>
<context>
    <name>UnpackZip</name>
    <message>
        <source>it is over the size or entry limits of a dApp archive</source>
        <translation>het overschrijdt de grenzen voor grootte of aantal items van een dApp-archief</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>het bestand kan niet worden gelezen</translation>
    </message>
    <message>
        <source>it unpacks to more than a dApp archive may hold</source>
        <translation>uitgepakt is het groter dan een dApp-archief mag bevatten</translation>
    </message>
    <message>
        <source>the dApps folder cannot be written</source>
        <translation>er kan niet in de dApps-map worden geschreven</translation>
    </message>
    <message>
        <source>the entry %1 is damaged or cannot be written</source>
        <translation>het item %1 is beschadigd of kan niet worden geschreven</translation>
    </message>
    <message>
        <source>%1 is in the way in the dApps folder</source>
        <translation>%1 staat in de weg in de dApps-map</translation>
    </message>
</context>
<context>
    <name>VPNOrders</name>
    <message>
        <source>VPN orders</source>
        <translation>VPN-orders</translation>
    </message>
    <message>
        <source>Sort by region</source>
        <translation>Sorteren op regio</translation>
    </message>
    <message>
        <source>Sort by date</source>
        <translation>Sorteren op datum</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Verbindingsfout</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbinden...</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Opnieuw</translation>
    </message>
</context>
<context>
    <name>VerificatorsSharedFundsBottomScreen</name>
    <message>
        <source>Verificators</source>
        <translation>Verificateurs</translation>
    </message>
</context>
<context>
    <name>VerificatorsSharedFundsRightPanel</name>
    <message>
        <source>Verificators</source>
        <translation>Verificateurs</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>WalletLogic</name>
    <message>
        <source>To get started, enter the node address in Settings → General → Remote node address</source>
        <translation>Voer om te beginnen het nodeadres in bij Instellingen → Algemeen → Adres externe node</translation>
    </message>
    <message>
        <source>Waiting for local node connection...</source>
        <translation>Wachten op verbinding met lokale node...</translation>
    </message>
    <message>
        <source>Waiting for node connection...</source>
        <translation>Wachten op verbinding met node...</translation>
    </message>
    <message>
        <source>Multi-signature</source>
        <translation>Multisignature</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Aanbevolen</translation>
    </message>
    <message>
        <source>Deprecated</source>
        <translation>Verouderd</translation>
    </message>
    <message>
        <source>Fill in the name of wallet</source>
        <translation>Vul de naam van de wallet in</translation>
    </message>
    <message>
        <source>A wallet with that name already exists.</source>
        <translation>Er bestaat al een wallet met die naam.</translation>
    </message>
    <message>
        <source>Wallet password must contain at least 4 characters</source>
        <translation>Het walletwachtwoord moet minimaal 4 tekens bevatten</translation>
    </message>
    <message>
        <source>You entered two different passwords. Please try again.</source>
        <translation>U hebt twee verschillende wachtwoorden ingevoerd. Probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Please add at least 2 signature algorithms for multi-signature wallet</source>
        <translation>Voeg minimaal 2 handtekeningalgoritmen toe voor een multisignature-wallet</translation>
    </message>
    <message>
        <source>Please select signature algorithms for all visible comboboxes</source>
        <translation>Selecteer handtekeningalgoritmen in alle zichtbare keuzelijsten</translation>
    </message>
    <message>
        <source>Unexpected server response</source>
        <translation>Onverwacht antwoord van de server</translation>
    </message>
    <message>
        <source>Removed </source>
        <translation>Verwijderd </translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>Onbeperkt</translation>
    </message>
    <message>
        <source>A wallet name cannot hold &quot;/&quot; or be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>Een walletnaam mag geen &quot;/&quot; bevatten en niet &quot;.&quot; of &quot;..&quot; zijn.</translation>
    </message>
    <message>
        <source>Remove error</source>
        <translation>Fout bij verwijderen</translation>
    </message>
    <message>
        <source>The wallet name is too long: it takes %1 of the %2 places a wallet name has (a letter outside A–Z takes two or more). Shorten it.</source>
        <translation>De naam van de portemonnee is te lang: hij neemt %1 van de %2 plaatsen die een portemonneenaam heeft (een letter buiten A–Z neemt er twee of meer). Maak hem korter.</translation>
    </message>
</context>
<context>
    <name>Web3::WcProtocol</name>
    <message>
        <source>Connection timeout. The dApp did not respond. Please try again with a fresh QR code.</source>
        <translation>Time-out van de verbinding. De dApp reageerde niet. Probeer het opnieuw met een nieuwe QR-code.</translation>
    </message>
    <message>
        <source>Connection timeout. The relay cannot be reached. Check the internet connection (or the relay address in the settings) and try again.</source>
        <translation>Time-out van de verbinding. De relay is niet bereikbaar. Controleer de internetverbinding (of het relay-adres in de instellingen) en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: no wallet has an address on a network it can use. Create or restore a wallet (or wait until the wallets have loaded) and connect again.</source>
        <translation>Het verbindingsverzoek van de dApp is geweigerd: geen enkele wallet heeft een adres op een netwerk dat hij kan gebruiken. Maak of herstel een wallet (of wacht tot de wallets geladen zijn) en verbind opnieuw.</translation>
    </message>
    <message>
        <source>This link names the topic of the connected dApp&apos;s session; it is refused. Use a fresh link from the dApp.</source>
        <translation>Deze link noemt het onderwerp van de sessie van de verbonden dApp; hij wordt geweigerd. Gebruik een nieuwe link van de dApp.</translation>
    </message>
    <message>
        <source>This link&apos;s pairing was already used; it is refused. Use a fresh link from the dApp.</source>
        <translation>De koppeling van deze link is al gebruikt; hij wordt geweigerd. Gebruik een nieuwe link van de dApp.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request expired before it was approved. Connect again from the dApp.</source>
        <translation>Het verbindingsverzoek van de dApp is verlopen voordat het werd goedgekeurd. Maak opnieuw verbinding vanuit de dApp.</translation>
    </message>
    <message>
        <source>This WalletConnect link has expired. Copy a fresh link from the dApp.</source>
        <translation>Deze WalletConnect-link is verlopen. Kopieer een nieuwe link uit de dApp.</translation>
    </message>
    <message>
        <source>This link&apos;s topic does not belong to its key, so no dApp made it; it is refused. Copy a fresh link from the dApp.</source>
        <translation>Het onderwerp van deze link hoort niet bij zijn sleutel, dus geen dApp heeft hem gemaakt; hij wordt geweigerd. Kopieer een nieuwe link uit de dApp.</translation>
    </message>
    <message>
        <source>The dApp “%1” sends more than %2 messages a second through WalletConnect; the wallet ignores the rest. Disconnect it if this goes on.</source>
        <translation>De dApp “%1” stuurt meer dan %2 berichten per seconde via WalletConnect; de wallet negeert de rest. Verbreek de verbinding als dit doorgaat.</translation>
    </message>
    <message>
        <source>A dApp whose WalletConnect link was pasted sends more than %1 messages a second; the wallet ignores the rest.</source>
        <translation>Een dApp waarvan de WalletConnect-link is geplakt, stuurt meer dan %1 berichten per seconde; de wallet negeert de rest.</translation>
    </message>
    <message>
        <source>A dApp sent more than %1 connection requests at once; the oldest are refused and their popups closed.</source>
        <translation>Een dApp stuurde meer dan %1 verbindingsverzoeken tegelijk; de oudste worden geweigerd en hun vensters gesloten.</translation>
    </message>
    <message>
        <source>This connection request is no longer waiting (the dApp sent newer ones, or it went away). Connect again from the dApp.</source>
        <translation>Dit verbindingsverzoek wacht niet meer (de dApp stuurde nieuwere of is weg). Maak opnieuw verbinding vanuit de dApp.</translation>
    </message>
    <message>
        <source>The dApp “%1” asked for no Vorteline network; its connection request was refused.</source>
        <translation>De dApp “%1” vroeg om geen enkel Vorteline-netwerk; zijn verbindingsverzoek is geweigerd.</translation>
    </message>
    <message>
        <source>The dApp “%1” asked only for networks this wallet does not offer (%2); its connection request was refused.</source>
        <translation>De dApp “%1” vroeg alleen om netwerken die deze wallet niet aanbiedt (%2); zijn verbindingsverzoek is geweigerd.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: the networks it asked for are no longer offered. Connect again from the dApp.</source>
        <translation>Het verbindingsverzoek van de dApp is geweigerd: de netwerken waarom hij vroeg worden niet meer aangeboden. Maak opnieuw verbinding vanuit de dApp.</translation>
    </message>
    <message>
        <source>The dApp “%1” requires networks this wallet does not offer (%2); its connection request was refused.</source>
        <translation>De dApp ‘%1’ vereist netwerken die deze wallet niet aanbiedt (%2); het verbindingsverzoek is geweigerd.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: a network it requires is no longer offered. Connect again from the dApp.</source>
        <translation>Het verbindingsverzoek van de dApp is geweigerd: een netwerk dat ze vereist wordt niet meer aangeboden. Maak opnieuw verbinding vanuit de dApp.</translation>
    </message>
</context>
<context>
    <name>Web3ConfirmPopup</name>
    <message>
        <source>Confirmation Required</source>
        <translation>Bevestiging vereist</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bevestigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Action required</source>
        <translation>Actie vereist</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>Web3ConnectPopup</name>
    <message>
        <source>Could not read WalletConnect QR code</source>
        <translation>Kan de WalletConnect-QR-code niet lezen</translation>
    </message>
    <message>
        <source>Web3 Connect</source>
        <translation>Web3-verbinding</translation>
    </message>
    <message>
        <source>Relay disconnected</source>
        <translation>Relay verbroken</translation>
    </message>
    <message numerus="yes">
        <source>Connected (%n sessions)</source>
        <translation>
            <numerusform>Verbonden (%n sessie)</numerusform>
            <numerusform>Verbonden (%n sessies)</numerusform>
        </translation>
    </message>
    <message>
        <source>Connected, no sessions</source>
        <translation>Verbonden, geen sessies</translation>
    </message>
    <message>
        <source>Relay not connected. Check internet connection.</source>
        <translation>Relay niet verbonden. Controleer de internetverbinding.</translation>
    </message>
    <message>
        <source>Connect to dApp</source>
        <translation>Verbinden met dApp</translation>
    </message>
    <message>
        <source>Enter WalletConnect URI or scan QR code</source>
        <translation>Voer de WalletConnect-URI in of scan de QR-code</translation>
    </message>
    <message>
        <source>Scan QR from file</source>
        <translation>QR scannen uit bestand</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbinden...</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Active Sessions</source>
        <translation>Actieve sessies</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Geen actieve sessies</translation>
    </message>
    <message>
        <source>Waiting for dApp response</source>
        <translation>Wachten op antwoord van dApp</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>WalletConnect link</source>
        <translation>WalletConnect-link</translation>
    </message>
</context>
<context>
    <name>Web3ConnectionsBlock</name>
    <message>
        <source>Connections</source>
        <translation>Verbindingen</translation>
    </message>
    <message>
        <source>%1 active</source>
        <translation>%1 actief</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Gereed</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message numerus="yes">
        <source>Relay connected (%n sessions)</source>
        <translation>
            <numerusform>Relay verbonden (%n sessie)</numerusform>
            <numerusform>Relay verbonden (%n sessies)</numerusform>
        </translation>
    </message>
    <message>
        <source>Relay connected, no sessions</source>
        <translation>Relay verbonden, geen sessies</translation>
    </message>
    <message>
        <source>Relay disconnected</source>
        <translation>Relay verbroken</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Geen actieve sessies</translation>
    </message>
    <message>
        <source>Relay offline</source>
        <translation>Relay niet bereikbaar</translation>
    </message>
    <message>
        <source>Disconnect session</source>
        <translation>Sessie verbreken</translation>
    </message>
    <message>
        <source>Web3 Links</source>
        <translation>Web3-koppelingen</translation>
    </message>
    <message>
        <source>Known sites that have connected to Vorteline Wallet.
You can allow or block them from sending requests.</source>
        <translation>Bekende sites die verbinding hebben gemaakt met Vorteline Wallet.
U kunt toestaan of blokkeren dat ze verzoeken verzenden.</translation>
    </message>
    <message>
        <source>No connected sites yet</source>
        <translation>Nog geen verbonden sites</translation>
    </message>
    <message>
        <source>Remove site</source>
        <translation>Site verwijderen</translation>
    </message>
    <message>
        <source>WalletConnect Manager</source>
        <translation>WalletConnect-beheer</translation>
    </message>
    <message>
        <source>older entry: name only</source>
        <translation>ouder item: alleen naam</translation>
    </message>
    <message>
        <source>Allow %1</source>
        <translation>%1 toestaan</translation>
    </message>
    <message>
        <source>Remove the site %1</source>
        <translation>Site %1 verwijderen</translation>
    </message>
    <message>
        <source>dApp sessions</source>
        <translation>dApp-sessies</translation>
    </message>
    <message>
        <source>Sessions of web pages and programs on this computer (through the local Web3 API)
and of dApps connected through WalletConnect (through its relay).</source>
        <translation>Sessies van webpagina&apos;s en programma&apos;s op deze computer (via de lokale Web3-API)
en van dApps die via WalletConnect zijn verbonden (via zijn relay).</translation>
    </message>
</context>
<context>
    <name>Web3Sessions</name>
    <message>
        <source>Local Application</source>
        <translation>Lokale applicatie</translation>
    </message>
    <message>
        <source>Connected dApp</source>
        <translation>Verbonden dApp</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Verlopen</translation>
    </message>
    <message>
        <source>Expires in %1d %2h</source>
        <translation>Verloopt over %1d %2u</translation>
    </message>
    <message>
        <source>Expires in %1h %2m</source>
        <translation>Verloopt over %1u %2m</translation>
    </message>
    <message>
        <source>Expires in %1m</source>
        <translation>Verloopt over %1m</translation>
    </message>
    <message>
        <source>dApp:</source>
        <translation>dApp:</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Methode:</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Verbreken</translation>
    </message>
    <message>
        <source>Disconnect and block the site</source>
        <translation>Verbreken en de site blokkeren</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>Verbonden houden</translation>
    </message>
    <message>
        <source>Keep this dApp connected?</source>
        <translation>Deze dApp verbonden houden?</translation>
    </message>
    <message>
        <source>You rejected %1 requests in a row from %2 (%3). Its further requests wait until you answer here.</source>
        <translation>U hebt %1 verzoeken op rij van %2 (%3) geweigerd. Verdere verzoeken wachten tot u hier antwoordt.</translation>
    </message>
</context>
<context>
    <name>Web3UrlValidator</name>
    <message>
        <source>Open dApp</source>
        <translation>dApp openen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
</context>
<context>
    <name>WithdrawalBottomScreen</name>
    <message>
        <source>Request withdrawal</source>
        <translation>Opname aanvragen</translation>
    </message>
</context>
<context>
    <name>ZWalletController</name>
    <message>
        <source>No wallet selected for export</source>
        <translation>Geen wallet geselecteerd voor export</translation>
    </message>
    <message>
        <source>Export path not provided</source>
        <translation>Geen exportpad opgegeven</translation>
    </message>
    <message>
        <source>Wallet &apos;%1&apos; not found</source>
        <translation>Wallet &apos;%1&apos; niet gevonden</translation>
    </message>
    <message>
        <source>Export error</source>
        <translation>Exportfout</translation>
    </message>
    <message>
        <source>Source wallet file not found</source>
        <translation>Bronbestand van de wallet niet gevonden</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Geëxporteerd</translation>
    </message>
    <message>
        <source>Path not provided</source>
        <translation>Geen pad opgegeven</translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <translation>Ongeldige bestandsindeling</translation>
    </message>
    <message>
        <source>The file is not a wallet file</source>
        <translation>Het bestand is geen walletbestand</translation>
    </message>
    <message>
        <source>Wallet already exists</source>
        <translation>Wallet bestaat al</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Importfout</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Geïmporteerd</translation>
    </message>
    <message>
        <source>The wallet %1 was not imported: its name looks like the name of the wallet %2 (their letters look alike), so the two could be taken for one another. The existing wallet was kept; rename the file to import it under another name.</source>
        <translation>De wallet %1 is niet geïmporteerd: de naam lijkt op de naam van de wallet %2 (hun letters zien er hetzelfde uit), zodat ze met elkaar verward kunnen worden. De bestaande wallet is behouden; hernoem het bestand om het onder een andere naam te importeren.</translation>
    </message>
    <message>
        <source>The wallet %1 was not imported: a wallet named %2 already exists, and names that differ only by letter case or by how their letters are composed are the same name. The existing wallet was kept; rename the file to import it under another name.</source>
        <translation>De wallet %1 is niet geïmporteerd: er bestaat al een wallet met de naam %2, en namen die alleen verschillen in hoofdletters of in de manier waarop letters zijn samengesteld zijn dezelfde naam. De bestaande wallet is behouden; hernoem het bestand om het onder een andere naam te importeren.</translation>
    </message>
</context>
<context>
    <name>ZyrAccessible</name>
    <message>
        <source>Scroll left and right</source>
        <translation>Naar links en rechts schuiven</translation>
    </message>
    <message>
        <source>Scroll up and down</source>
        <translation>Omhoog en omlaag schuiven</translation>
    </message>
</context>
<context>
    <name>ZyrAddressBook</name>
    <message>
        <source>Recipient %1 (kept by the wallet)</source>
        <translation>Ontvanger %1 (bewaard door de portemonnee)</translation>
    </message>
</context>
<context>
    <name>ZyrAddressBookScreen</name>
    <message>
        <source>Enter a name</source>
        <translation>Voer een naam in</translation>
    </message>
    <message>
        <source>Invalid address</source>
        <translation>Ongeldig adres</translation>
    </message>
    <message>
        <source>This address is already in the address book</source>
        <translation>Dit adres staat al in het adresboek</translation>
    </message>
    <message>
        <source>The contact could not be saved</source>
        <translation>Het contact kan niet worden opgeslagen</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Adresboek</translation>
    </message>
    <message>
        <source>The stored address book could not be read; it was kept aside.</source>
        <translation>Het opgeslagen adresboek kan niet worden gelezen; het is apart bewaard.</translation>
    </message>
    <message>
        <source>No contacts yet</source>
        <translation>Nog geen contacten</translation>
    </message>
    <message>
        <source>Edit contact</source>
        <translation>Contact bewerken</translation>
    </message>
    <message>
        <source>Delete contact</source>
        <translation>Contact verwijderen</translation>
    </message>
    <message>
        <source>New contact</source>
        <translation>Nieuw contact</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adres</translation>
    </message>
    <message>
        <source>Network (optional)</source>
        <translation>Netwerk (optioneel)</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notities</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>Contact toevoegen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Edit the contact %1</source>
        <translation>Contact %1 bewerken</translation>
    </message>
    <message>
        <source>Delete the contact %1</source>
        <translation>Contact %1 verwijderen</translation>
    </message>
</context>
<context>
    <name>ZyrAddressQrContent</name>
    <message>
        <source>QR code saved</source>
        <translation>QR-code opgeslagen</translation>
    </message>
    <message>
        <source>Wallet address</source>
        <translation>Walletadres</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>Save QR image</source>
        <translation>QR-afbeelding opslaan</translation>
    </message>
    <message>
        <source>Save QR Code</source>
        <translation>QR-code opslaan</translation>
    </message>
    <message>
        <source>PNG Image (*.png)</source>
        <translation>PNG-afbeelding (*.png)</translation>
    </message>
    <message>
        <source>Copy the address</source>
        <translation>Adres kopiëren</translation>
    </message>
</context>
<context>
    <name>ZyrAddressQrPopup</name>
    <message>
        <source>Receive</source>
        <translation>Ontvangen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>ZyrAmount</name>
    <message>
        <source>&quot;%1&quot; or &quot;.&quot;</source>
        <translation>&quot;%1&quot; of &quot;.&quot;</translation>
    </message>
    <message>
        <source>Type the amount without group separators, with %1 as the decimal separator.</source>
        <translation>Typ het bedrag zonder scheidingstekens voor duizendtallen, met %1 als decimaalteken.</translation>
    </message>
    <message>
        <source>An amount has only digits and one decimal separator (%1): &quot;%2&quot; is not taken.</source>
        <translation>Een bedrag bevat alleen cijfers en één decimaalteken (%1): &quot;%2&quot; wordt niet aanvaard.</translation>
    </message>
    <message>
        <source>An amount has one decimal separator (%1) and no group separators.</source>
        <translation>Een bedrag heeft één decimaalteken (%1) en geen scheidingstekens voor duizendtallen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could be a whole number with a group separator: type it without group separators, or with &quot;%2&quot; as the decimal separator.</source>
        <translation>&quot;%1&quot; kan een geheel getal met een scheidingsteken voor duizendtallen zijn: typ het zonder scheidingstekens, of met &quot;%2&quot; als decimaalteken.</translation>
    </message>
    <message>
        <source>An amount has at most %1 digits after the decimal point.</source>
        <translation>Een bedrag heeft hoogstens %1 cijfers na de decimale punt.</translation>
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
        <translation>dApp activeren</translation>
    </message>
    <message>
        <source>TOTAL</source>
        <translation>TOTAAL</translation>
    </message>
    <message>
        <source>SPEED</source>
        <translation>SNELHEID</translation>
    </message>
    <message>
        <source>DOWNLOAD</source>
        <translation>DOWNLOAD</translation>
    </message>
    <message>
        <source>TIME REMAIN</source>
        <translation>RESTTIJD</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Opnieuw laden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
</context>
<context>
    <name>ZyrAppsScreen</name>
    <message>
        <source>Web dApps</source>
        <translation>Web-dApps</translation>
    </message>
    <message>
        <source>Native dApps</source>
        <translation>Native dApps</translation>
    </message>
    <message>
        <source>Add dApp</source>
        <translation>dApp toevoegen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Zoeken</translation>
    </message>
    <message>
        <source>Loading dApps...</source>
        <translation>dApps laden...</translation>
    </message>
    <message>
        <source>dApps data is loading...</source>
        <translation>dApp-gegevens worden geladen...</translation>
    </message>
    <message>
        <source>No native dApps installed</source>
        <translation>Geen native dApps geïnstalleerd</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Geverifieerd</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Unverified</source>
        <translation>Niet geverifieerd</translation>
    </message>
    <message>
        <source>Activated</source>
        <translation>Geactiveerd</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inactief</translation>
    </message>
    <message>
        <source>Unactivated</source>
        <translation>Niet geactiveerd</translation>
    </message>
    <message>
        <source>Please choose a *.zip file</source>
        <translation>Kies een *.zip-bestand</translation>
    </message>
    <message>
        <source>Zip files (*.zip)</source>
        <translation>Zip-bestanden (*.zip)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle bestanden (*.*)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>%1 was not installed: %2</source>
        <translation>%1 is niet geïnstalleerd: %2</translation>
    </message>
    <message>
        <source>Search dApps</source>
        <translation>dApps zoeken</translation>
    </message>
    <message>
        <source>Actions for %1</source>
        <translation>Acties voor %1</translation>
    </message>
</context>
<context>
    <name>ZyrAppsTab</name>
    <message>
        <source>Search</source>
        <translation>Zoeken</translation>
    </message>
    <message>
        <source>Search dApps</source>
        <translation>dApps zoeken</translation>
    </message>
</context>
<context>
    <name>ZyrBarcodeReader</name>
    <message>
        <source>Invalid image</source>
        <translation>Ongeldige afbeelding</translation>
    </message>
</context>
<context>
    <name>ZyrBaseMasterNodeRightPanel</name>
    <message>
        <source>Actions</source>
        <translation>Acties</translation>
    </message>
    <message>
        <source>Import an existing wallet</source>
        <translation>Een bestaande wallet importeren</translation>
    </message>
    <message>
        <source>Import certificate</source>
        <translation>Certificaat importeren</translation>
    </message>
    <message>
        <source>Add service</source>
        <translation>Service toevoegen</translation>
    </message>
    <message>
        <source>Validator Actions</source>
        <translation>Validatoracties</translation>
    </message>
    <message>
        <source>Last Actions</source>
        <translation>Laatste acties</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>Delete Master node</source>
        <translation>Masternode verwijderen</translation>
    </message>
    <message>
        <source>Importing a wallet or a certificate into the node is not available yet.</source>
        <translation>Een portemonnee of certificaat in de node importeren is nog niet beschikbaar.</translation>
    </message>
</context>
<context>
    <name>ZyrBottomScreen</name>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>ZyrCertificateActions</name>
    <message>
        <source>Certificate settings</source>
        <translation>Certificaatinstellingen</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Acties</translation>
    </message>
    <message>
        <source>Create certificate</source>
        <translation>Certificaat aanmaken</translation>
    </message>
    <message>
        <source>Recovery certificate</source>
        <translation>Certificaat herstellen</translation>
    </message>
    <message>
        <source>Recovery certificate from seed phrase</source>
        <translation>Certificaat herstellen met seedzin</translation>
    </message>
    <message>
        <source>Import certificate</source>
        <translation>Certificaat importeren</translation>
    </message>
    <message>
        <source>Export private certificate to public</source>
        <translation>Privécertificaat exporteren als publiek</translation>
    </message>
    <message>
        <source>Delete certificate</source>
        <translation>Certificaat verwijderen</translation>
    </message>
    <message>
        <source>Export certificate</source>
        <translation>Certificaat exporteren</translation>
    </message>
    <message>
        <source>Certificates filter</source>
        <translation>Certificaatfilter</translation>
    </message>
</context>
<context>
    <name>ZyrCertificateTab</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Wallet certificates</source>
        <translation>Walletcertificaten</translation>
    </message>
    <message>
        <source>Node certificates</source>
        <translation>Nodecertificaten</translation>
    </message>
    <message>
        <source>Public Wallet certificates</source>
        <translation>Publieke walletcertificaten</translation>
    </message>
    <message>
        <source>Private Wallet certificates</source>
        <translation>Privé-walletcertificaten</translation>
    </message>
    <message>
        <source>Public node certificates</source>
        <translation>Publieke nodecertificaten</translation>
    </message>
    <message>
        <source>Private node certificates</source>
        <translation>Privé-nodecertificaten</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fout</translation>
    </message>
    <message>
        <source>Certificate created
successfully</source>
        <translation>Certificaat succesvol
aangemaakt</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Geïmporteerd</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Geëxporteerd</translation>
    </message>
    <message>
        <source>Error export certificate</source>
        <translation>Fout bij exporteren certificaat</translation>
    </message>
    <message>
        <source>Certificate deleted</source>
        <translation>Certificaat verwijderd</translation>
    </message>
    <message>
        <source>Error delete certificate</source>
        <translation>Fout bij verwijderen certificaat</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Zoeken</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certificaten</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>public</source>
        <translation>publiek</translation>
    </message>
    <message>
        <source>private</source>
        <translation>privé</translation>
    </message>
    <message>
        <source>Certificate not created.</source>
        <translation>Certificaat niet aangemaakt.</translation>
    </message>
    <message>
        <source>%1 not correct. Please fill field correctly.</source>
        <translation>%1 is onjuist. Vul het veld correct in.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Terug</translation>
    </message>
    <message>
        <source>Delete certificate %1?</source>
        <translation>Certificaat %1 verwijderen?</translation>
    </message>
    <message>
        <source>Import certificate...</source>
        <translation>Certificaat importeren...</translation>
    </message>
    <message>
        <source>Certificate (*.vcert)</source>
        <translation>Certificaat (*.vcert)</translation>
    </message>
    <message>
        <source>Select destination folder</source>
        <translation>Doelmap selecteren</translation>
    </message>
    <message>
        <source>Import Certificate</source>
        <translation>Certificaat importeren</translation>
    </message>
    <message>
        <source>Choose where to import the certificate:</source>
        <translation>Kies waar u het certificaat wilt importeren:</translation>
    </message>
    <message>
        <source>File: </source>
        <translation>Bestand: </translation>
    </message>
    <message>
        <source>Import to Node</source>
        <translation>Importeren naar node</translation>
    </message>
    <message>
        <source>Import to Wallet</source>
        <translation>Importeren naar wallet</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Delete certificate</source>
        <translation>Certificaat verwijderen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Confirm Creation</source>
        <translation>Aanmaken bevestigen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Doorgaan</translation>
    </message>
    <message>
        <source>Search certificates</source>
        <translation>Certificaten zoeken</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Geëxporteerd naar %1</translation>
    </message>
    <message>
        <source>No certificates here yet. Create one or import a .vcert file with the buttons on the right.</source>
        <translation>Hier zijn nog geen certificaten. Maak er een aan of importeer een .vcert-bestand met de knoppen rechts.</translation>
    </message>
</context>
<context>
    <name>ZyrCertificatesComboBox</name>
    <message>
        <source>Recommended</source>
        <translation>Aanbevolen</translation>
    </message>
    <message>
        <source>Deprecated</source>
        <translation>Verouderd</translation>
    </message>
    <message>
        <source>All signatures</source>
        <translation>Alle handtekeningen</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Type handtekening</translation>
    </message>
</context>
<context>
    <name>ZyrConfirmPopup</name>
    <message>
        <source>Confirm</source>
        <translation>Bevestigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleRightPanel</name>
    <message>
        <source>Last actions</source>
        <translation>Laatste acties</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleScreenForm</name>
    <message>
        <source>Processing command...</source>
        <translation>Opdracht verwerken...</translation>
    </message>
    <message>
        <source>Type here...</source>
        <translation>Typ hier...</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleTopPanel</name>
    <message>
        <source>Console mode: </source>
        <translation>Consolemodus: </translation>
    </message>
    <message>
        <source>Switching between Cli or Tool mode</source>
        <translation>Schakelen tussen Cli- en Tool-modus</translation>
    </message>
    <message>
        <source>Tool mode is only available in local node mode</source>
        <translation>Tool-modus is alleen beschikbaar in de lokale-nodemodus</translation>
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
        <translation>Gekopieerd</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
</context>
<context>
    <name>ZyrCreateCertificateWithSeedForm</name>
    <message>
        <source>I&apos;m aware that I need to enter the correct seed phrase to recover my certificate</source>
        <translation>Ik ben me ervan bewust dat ik de juiste seedzin moet invoeren om mijn certificaat te herstellen</translation>
    </message>
    <message>
        <source>I&apos;m aware that an incorrect seed phrase will result in a different certificate</source>
        <translation>Ik ben me ervan bewust dat een onjuiste seedzin een ander certificaat oplevert</translation>
    </message>
    <message>
        <source>I&apos;m aware that a certificate seed phrase can&apos;t be generated after certificate creation</source>
        <translation>Ik ben me ervan bewust dat de seedzin van een certificaat na het aanmaken van het certificaat niet meer kan worden gegenereerd</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I save the seed phrase correctly I will lose access to my certificate after deleting it</source>
        <translation>Ik ben me ervan bewust dat ik na het verwijderen de toegang tot mijn certificaat verlies als ik de seedzin niet correct bewaar</translation>
    </message>
    <message>
        <source>Recovery certificate from seed phrase</source>
        <translation>Certificaat herstellen met seedzin</translation>
    </message>
    <message>
        <source>Create certificate with seed phrase</source>
        <translation>Certificaat aanmaken met seedzin</translation>
    </message>
    <message>
        <source>Certificate: %1</source>
        <translation>Certificaat: %1</translation>
    </message>
    <message>
        <source>Enter the seed phrase words to recover your certificate. Make sure the words are in the correct order.</source>
        <translation>Voer de woorden van de seedzin in om uw certificaat te herstellen. Zorg dat de woorden in de juiste volgorde staan.</translation>
    </message>
    <message>
        <source>Keep these words in a safe place. They will be required to restore your certificate in case of loss of access to it.</source>
        <translation>Bewaar deze woorden op een veilige plek. Ze zijn nodig om uw certificaat te herstellen als u de toegang ertoe verliest.</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Plakken</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Words copied</source>
        <translation>Woorden gekopieerd</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Alles wissen</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Volgende</translation>
    </message>
</context>
<context>
    <name>ZyrCreateMasterNodeDone</name>
    <message>
        <source>Master node created successfully!</source>
        <translation>Masternode succesvol aangemaakt!</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash gekopieerd</translation>
    </message>
    <message>
        <source>The hash from the transaction must be sent to the Vorteline team. There are multiple ways to request approval of your node:</source>
        <translation>De hash van de transactie moet naar het Vorteline-team worden gestuurd. Er zijn meerdere manieren om goedkeuring voor uw node aan te vragen:</translation>
    </message>
    <message>
        <source>Vorteline Support group</source>
        <translation>Vorteline-supportgroep</translation>
    </message>
    <message>
        <source>Feedback form</source>
        <translation>Feedbackformulier</translation>
    </message>
    <message>
        <source>Vorteline website</source>
        <translation>Vorteline-website</translation>
    </message>
    <message>
        <source>master node</source>
        <translation>masternode</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gereed</translation>
    </message>
    <message>
        <source>via the administrator in the %1</source>
        <translation>via de beheerder in de %1</translation>
    </message>
    <message>
        <source>by e-mail to %1</source>
        <translation>per e-mail naar %1</translation>
    </message>
    <message>
        <source>via this %1 on the %2</source>
        <translation>via dit %1 op de %2</translation>
    </message>
    <message>
        <source>If using the %1, please specify the topic of your request as %2 and leave a valid e-mail address for the team to contact you.</source>
        <translation>Geef bij gebruik van het %1 als onderwerp van uw verzoek %2 op en laat een geldig e-mailadres achter zodat het team contact met u kan opnemen.</translation>
    </message>
    <message>
        <source>Once the network accepts your node as a master node, the wallet goes on by itself: it creates the order for the validator fee and restarts the node. &quot;Done&quot; shows these steps as they run.</source>
        <translation>Zodra het netwerk uw node als masternode accepteert, gaat de portemonnee zelf verder: ze maakt de order voor de validatorvergoeding en herstart de node. &quot;Gereed&quot; toont deze stappen terwijl ze lopen.</translation>
    </message>
</context>
<context>
    <name>ZyrCreateOrderMasterNode</name>
    <message>
        <source>Create order</source>
        <translation>Order aanmaken</translation>
    </message>
    <message>
        <source>Value fee</source>
        <translation>Kostenbedrag</translation>
    </message>
    <message>
        <source>Select certificate</source>
        <translation>Certificaat selecteren</translation>
    </message>
    <message>
        <source>You must select the certificate that you created when you launched the master node.</source>
        <translation>U moet het certificaat selecteren dat u hebt aangemaakt bij het starten van de masternode.</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certificaten</translation>
    </message>
</context>
<context>
    <name>ZyrCreateResultPanel</name>
    <message>
        <source>Wallet created
successfully!</source>
        <translation>Wallet succesvol
aangemaakt!</translation>
    </message>
    <message>
        <source>Creating wallet error</source>
        <translation>Fout bij aanmaken wallet</translation>
    </message>
    <message>
        <source>You can now manage your wallets
in &apos;Wallet controls&apos; menu</source>
        <translation>U kunt uw wallets nu beheren
via het menu &apos;Walletbeheer&apos;</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gereed</translation>
    </message>
    <message>
        <source>You can now manage your wallets with the settings button on the wallet page.</source>
        <translation>U kunt uw portemonnees nu beheren met de instellingenknop op de portemonneepagina.</translation>
    </message>
</context>
<context>
    <name>ZyrCreateWalletForm</name>
    <message>
        <source>Restore wallet</source>
        <translation>Wallet herstellen</translation>
    </message>
    <message>
        <source>Create new wallet</source>
        <translation>Nieuwe wallet aanmaken</translation>
    </message>
    <message>
        <source>Name of wallet</source>
        <translation>Walletnaam</translation>
    </message>
    <message>
        <source>Input name of wallet</source>
        <translation>Voer de walletnaam in</translation>
    </message>
    <message>
        <source>Amount of signatures</source>
        <translation>Aantal handtekeningen</translation>
    </message>
    <message>
        <source>Single signature</source>
        <translation>Enkele handtekening</translation>
    </message>
    <message>
        <source>Multi signature</source>
        <translation>Multisignature</translation>
    </message>
    <message>
        <source>Choose signature type</source>
        <translation>Kies het handtekeningtype</translation>
    </message>
    <message>
        <source>Add signature</source>
        <translation>Handtekening toevoegen</translation>
    </message>
    <message>
        <source>Remove signature</source>
        <translation>Handtekening verwijderen</translation>
    </message>
    <message>
        <source>Remember the order</source>
        <translation>Onthoud de volgorde</translation>
    </message>
    <message>
        <source>The order of signatures is crucial. Ensure you remember and record this sequence accurately.</source>
        <translation>De volgorde van de handtekeningen is cruciaal. Zorg dat u deze volgorde onthoudt en nauwkeurig noteert.</translation>
    </message>
    <message>
        <source>Type of wallet</source>
        <translation>Wallettype</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standaard</translation>
    </message>
    <message>
        <source>Protected</source>
        <translation>Beveiligd</translation>
    </message>
    <message>
        <source>Wallet password</source>
        <translation>Walletwachtwoord</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Wachtwoord</translation>
    </message>
    <message>
        <source>Password (Confirmation)</source>
        <translation>Wachtwoord (bevestiging)</translation>
    </message>
    <message>
        <source>Please switch to English keyboard layout</source>
        <translation>Schakel over naar een Engelse toetsenbordindeling</translation>
    </message>
    <message>
        <source>Recovery method</source>
        <translation>Herstelmethode</translation>
    </message>
    <message>
        <source>24 words</source>
        <translation>24 woorden</translation>
    </message>
    <message>
        <source>12 words</source>
        <translation>12 woorden</translation>
    </message>
    <message>
        <source>Import from file</source>
        <translation>Importeren uit bestand</translation>
    </message>
    <message>
        <source>Export to file</source>
        <translation>Exporteren naar bestand</translation>
    </message>
    <message>
        <source>Wallet Version</source>
        <translation>Walletversie</translation>
    </message>
    <message>
        <source>Version 1 (Legacy)</source>
        <translation>Versie 1 (legacy)</translation>
    </message>
    <message>
        <source>Version 2 (Enhanced Security)</source>
        <translation>Versie 2 (verbeterde beveiliging)</translation>
    </message>
    <message>
        <source>Wallet storage location</source>
        <translation>Opslaglocatie van de wallet</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Wallet</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Herinnering</translation>
    </message>
    <message>
        <source>I understand that if I enter my
password incorrectly, I will not be
able to restore my wallet</source>
        <translation>Ik begrijp dat ik mijn wallet
niet kan herstellen als ik mijn
wachtwoord onjuist invoer</translation>
    </message>
    <message>
        <source>I understand that if I lose my
password, I will not be able to restore 
my wallet</source>
        <translation>Ik begrijp dat ik mijn wallet niet
kan herstellen als ik mijn 
wachtwoord verlies</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Volgende</translation>
    </message>
    <message>
        <source>Tick the reminder above to go on.</source>
        <translation>Vink de herinnering hierboven aan om verder te gaan.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>The name has reached %1 characters, the most a wallet name holds.</source>
        <translation>De naam heeft %1 tekens bereikt, het maximum voor een portemonneenaam.</translation>
    </message>
    <message>
        <source>At most %1 characters.</source>
        <translation>Hoogstens %1 tekens.</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Type handtekening</translation>
    </message>
</context>
<context>
    <name>ZyrDamagedFileNotice</name>
    <message>
        <source>Damaged file</source>
        <translation>Beschadigd bestand</translation>
    </message>
    <message>
        <source>The settings file could not be read whole. It was kept as %1 and the wallet started with the settings it could read.</source>
        <translation>Het instellingenbestand kon niet volledig worden gelezen. Het is bewaard als %1 en de wallet is gestart met de instellingen die gelezen konden worden.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read whole, and no copy of it could be kept. The wallet started with the settings it could read.</source>
        <translation>Het instellingenbestand %1 kon niet volledig worden gelezen en er kon geen kopie van worden bewaard. De wallet is gestart met de instellingen die gelezen konden worden.</translation>
    </message>
    <message>
        <source>The transaction queue file could not be read. It was kept as %1 and the wallet started with an empty queue: the operations waiting in it will not be sent.</source>
        <translation>Het bestand van de transactiewachtrij kon niet worden gelezen. Het is bewaard als %1 en de wallet is gestart met een lege wachtrij: de bewerkingen die erin wachtten, worden niet verzonden.</translation>
    </message>
    <message>
        <source>The transaction queue file %1 could not be read and could not be moved aside. The wallet started with an empty queue.</source>
        <translation>Het bestand van de transactiewachtrij %1 kon niet worden gelezen en kon niet opzij worden gezet. De wallet is gestart met een lege wachtrij.</translation>
    </message>
    <message>
        <source>The history of removed queue operations could not be read. It was kept as %1 and the wallet started a new history.</source>
        <translation>De geschiedenis van uit de wachtrij verwijderde bewerkingen kon niet worden gelezen. Ze is bewaard als %1 en de wallet is een nieuwe geschiedenis begonnen.</translation>
    </message>
    <message>
        <source>The history of removed queue operations (%1) could not be read and could not be moved aside. The wallet started a new history.</source>
        <translation>De geschiedenis van uit de wachtrij verwijderde bewerkingen (%1) kon niet worden gelezen en kon niet opzij worden gezet. De wallet is een nieuwe geschiedenis begonnen.</translation>
    </message>
    <message>
        <source>The list of installed dApps could not be read whole. It was kept as %1 and the wallet started with the dApps it could read.</source>
        <translation>De lijst van geïnstalleerde dApps kon niet volledig worden gelezen. Ze is bewaard als %1 en de wallet is gestart met de dApps die gelezen konden worden.</translation>
    </message>
    <message>
        <source>The list of installed dApps (%1) could not be read whole, and no copy of it could be kept. The wallet started with the dApps it could read.</source>
        <translation>De lijst van geïnstalleerde dApps (%1) kon niet volledig worden gelezen en er kon geen kopie van worden bewaard. De wallet is gestart met de dApps die gelezen konden worden.</translation>
    </message>
    <message>
        <source>The address book could not be read. It was kept in the settings file under the name %1 and the wallet started with an empty address book.</source>
        <translation>Het adresboek kon niet worden gelezen. Het is in het instellingenbestand bewaard onder de naam %1 en de wallet is gestart met een leeg adresboek.</translation>
    </message>
    <message>
        <source>Changes not stored</source>
        <translation>Wijzigingen niet opgeslagen</translation>
    </message>
    <message>
        <source>Earlier version&apos;s file kept</source>
        <translation>Bestand van een eerdere versie bewaard</translation>
    </message>
    <message>
        <source>There is not enough space on the disk to store the wallet&apos;s changes (%1). Nothing was changed in that file: free some space, or changes made now are lost when the wallet ends. Transfers are not queued while they cannot be stored.</source>
        <translation>Er is niet genoeg ruimte op de schijf om de wijzigingen van de wallet op te slaan (%1). Er is niets in dat bestand veranderd: maak ruimte vrij, anders gaan wijzigingen van nu verloren wanneer de wallet sluit. Overboekingen worden niet in de wachtrij gezet zolang ze niet kunnen worden opgeslagen.</translation>
    </message>
    <message>
        <source>The wallet&apos;s data folder cannot be written to (%1). Changes cannot be stored and are lost when the wallet ends; transfers are not queued while they cannot be stored.</source>
        <translation>In de gegevensmap van de wallet kan niet worden geschreven (%1). Wijzigingen kunnen niet worden opgeslagen en gaan verloren wanneer de wallet sluit; overboekingen worden niet in de wachtrij gezet zolang ze niet kunnen worden opgeslagen.</translation>
    </message>
    <message>
        <source>The wallet could not write %1. Nothing was changed in that file, and the changes are lost when the wallet ends.</source>
        <translation>De wallet kon %1 niet schrijven. Er is niets in dat bestand veranderd, en de wijzigingen gaan verloren wanneer de wallet sluit.</translation>
    </message>
    <message>
        <source>A file of an earlier version of the wallet was kept as it was found, as %1. Anything this version could not take over is in that copy only.</source>
        <translation>Een bestand van een eerdere versie van de wallet is bewaard zoals het werd gevonden, als %1. Wat deze versie niet kon overnemen, staat alleen in die kopie.</translation>
    </message>
    <message>
        <source>Unfinished save kept</source>
        <translation>Onvoltooide opslag bewaard</translation>
    </message>
    <message>
        <source>A save that was cut off had already written a whole file (a wallet or a key). It was kept as it was, as %1: if the file it was meant to replace is older, this copy holds the newer one. Nothing was deleted.</source>
        <translation>Een afgebroken opslag had al een volledig bestand geschreven (een wallet of een sleutel). Het is bewaard zoals het was, als %1: als het bestand dat het moest vervangen ouder is, bevat deze kopie het nieuwere. Er is niets verwijderd.</translation>
    </message>
    <message>
        <source>Files not private</source>
        <translation>Bestanden niet privé</translation>
    </message>
    <message>
        <source>The folder %1 is on a disk that cannot keep files private (it does not store file permissions, as on a FAT memory stick). The wallet&apos;s files there are stored, but other users of this computer may be able to read them.</source>
        <translation>De map %1 staat op een schijf die bestanden niet privé kan houden (hij bewaart geen bestandsrechten, zoals een FAT-geheugenstick). De bestanden van de wallet zijn daar opgeslagen, maar andere gebruikers van deze computer kunnen ze mogelijk lezen.</translation>
    </message>
    <message>
        <source>Newer version&apos;s file kept</source>
        <translation>Bestand van nieuwere versie bewaard</translation>
    </message>
    <message>
        <source>A file written by a newer version of the wallet was kept as it was found, as %1, before this version wrote over it. What this version does not know of it is in that copy.</source>
        <translation>Een bestand dat een nieuwere versie van de wallet schreef, is bewaard zoals het werd aangetroffen, als %1, voordat deze versie het overschreef. Wat deze versie er niet van kent, staat in die kopie.</translation>
    </message>
</context>
<context>
    <name>ZyrDappsNetworkManager</name>
    <message>
        <source>Not a dApp archive name</source>
        <translation>Geen dApp-archiefnaam</translation>
    </message>
    <message>
        <source>The download path is not a plain file</source>
        <translation>Het downloadpad is geen gewoon bestand</translation>
    </message>
    <message>
        <source>Failed to open file for writing: %1</source>
        <translation>Kan bestand niet openen om te schrijven: %1</translation>
    </message>
    <message>
        <source>Unexpected reply %1 from the repository</source>
        <translation>Onverwacht antwoord %1 van de repository</translation>
    </message>
    <message>
        <source>Archive larger than the allowed size</source>
        <translation>Archief is groter dan de toegestane grootte</translation>
    </message>
    <message>
        <source>The repository sent more than the announced length</source>
        <translation>De repository heeft meer verzonden dan de aangekondigde lengte</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>Kan %1 niet schrijven</translation>
    </message>
    <message>
        <source>Transfer ended at %1 of %2 bytes</source>
        <translation>Overdracht gestopt bij %1 van %2 bytes</translation>
    </message>
    <message numerus="yes">
        <source>Download failed after %n attempts</source>
        <translation>
            <numerusform>Download mislukt na %n poging</numerusform>
            <numerusform>Download mislukt na %n pogingen</numerusform>
        </translation>
    </message>
    <message>
        <source>No data from the repository</source>
        <translation>Geen gegevens van de repository</translation>
    </message>
</context>
<context>
    <name>ZyrDataFolderCheck</name>
    <message>
        <source>the folder %1 belongs to the user &quot;%2&quot;, not to you: move it away or make it yours (chown), then start again</source>
        <translation>de map %1 is van gebruiker &quot;%2&quot;, niet van u: verplaats hem of maak hem van u (chown) en start opnieuw</translation>
    </message>
    <message>
        <source>the folder %1 can be changed by other users (its mode is %2): make it writable by you alone (chmod go-w), then start again</source>
        <translation>de map %1 kan door andere gebruikers worden gewijzigd (de rechten zijn %2): maak hem alleen voor u beschrijfbaar (chmod go-w) en start opnieuw</translation>
    </message>
    <message>
        <source>the folder %1 cannot be examined (%2), so whose it is cannot be told</source>
        <translation>de map %1 kan niet worden onderzocht (%2), dus is niet te zeggen van wie hij is</translation>
    </message>
    <message>
        <source>%1 is not a folder: move it away, then start again</source>
        <translation>%1 is geen map: verplaats het en start opnieuw</translation>
    </message>
    <message>
        <source>the folder %1 belongs to the user &quot;%2&quot;: started as root with another user&apos;s home: start it as that user</source>
        <translation>de map %1 is van de gebruiker &quot;%2&quot;: gestart als root met de thuismap van een andere gebruiker: start het als die gebruiker</translation>
    </message>
</context>
<context>
    <name>ZyrDateWorker</name>
    <message>
        <source>Yesterday</source>
        <translation>Gisteren</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Vandaag</translation>
    </message>
</context>
<context>
    <name>ZyrDefaultUIFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Verzenden naar:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Servicekosten:</translation>
    </message>
</context>
<context>
    <name>ZyrDexScreen</name>
    <message>
        <source>Network</source>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>No wallet selected</source>
        <translation>Geen wallet geselecteerd</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Ondersteuning</translation>
    </message>
</context>
<context>
    <name>ZyrDiagnosticScreen</name>
    <message>
        <source>Diagnostic data is loading...</source>
        <translation>Diagnostische gegevens worden geladen...</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Last update: </source>
        <translation>Laatste update: </translation>
    </message>
    <message>
        <source>MAC address: </source>
        <translation>MAC-adres: </translation>
    </message>
    <message>
        <source>System uptime: </source>
        <translation>Uptime systeem: </translation>
    </message>
    <message>
        <source>Wallet uptime: </source>
        <translation>Uptime wallet: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>CPU-belasting: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Geheugengebruik: </translation>
    </message>
    <message>
        <source>Memory: </source>
        <translation>Geheugen: </translation>
    </message>
    <message>
        <source>Memory free: </source>
        <translation>Vrij geheugen: </translation>
    </message>
    <message>
        <source>Node version: </source>
        <translation>Nodeversie: </translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Uptime node: </translation>
    </message>
    <message>
        <source>Node status: </source>
        <translation>Nodestatus: </translation>
    </message>
    <message>
        <source>Node RSS: </source>
        <translation>Node-RSS: </translation>
    </message>
    <message>
        <source>Log size: </source>
        <translation>Loggrootte: </translation>
    </message>
    <message>
        <source>DB size: </source>
        <translation>DB-grootte: </translation>
    </message>
    <message>
        <source>Chain size: </source>
        <translation>Ketengrootte: </translation>
    </message>
    <message>
        <source>The node&apos;s diagnostic tool on this computer does not answer. The wallet keeps trying; check that the tool is installed and running.</source>
        <translation>Het diagnosehulpmiddel van de node op deze computer antwoordt niet. De portemonnee blijft het proberen; controleer of het hulpmiddel is geïnstalleerd en draait.</translation>
    </message>
</context>
<context>
    <name>ZyrDiagnosticTopPanel</name>
    <message>
        <source>System information:</source>
        <translation>Systeeminformatie:</translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Uptime node: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Geheugengebruik: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>CPU-belasting: </translation>
    </message>
    <message>
        <source>Diagtool is connected. Data sharing is in progress.</source>
        <translation>Diagtool is verbonden. Gegevens worden gedeeld.</translation>
    </message>
    <message>
        <source>Diagtool is not connected. The data will not be updated.</source>
        <translation>Diagtool is niet verbonden. De gegevens worden niet bijgewerkt.</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Meer</translation>
    </message>
    <message>
        <source>Send System Information</source>
        <translation>Systeeminformatie verzenden</translation>
    </message>
</context>
<context>
    <name>ZyrExportPopup</name>
    <message>
        <source>Vorteline node logs</source>
        <translation>Logs Vorteline-node</translation>
    </message>
    <message>
        <source>Wallet logs</source>
        <translation>Walletlogs</translation>
    </message>
    <message>
        <source>Logs exported</source>
        <translation>Logs geëxporteerd</translation>
    </message>
    <message>
        <source>Fail exported logs</source>
        <translation>Exporteren van logs mislukt</translation>
    </message>
    <message>
        <source>Export failure logs</source>
        <translation>Foutlogs exporteren</translation>
    </message>
    <message>
        <source>Select type of logs</source>
        <translation>Selecteer het type logs</translation>
    </message>
    <message>
        <source>Export </source>
        <translation>Exporteren </translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Tekstbestanden (*.txt)</translation>
    </message>
    <message>
        <source>Log files (*.log)</source>
        <translation>Logbestanden (*.log)</translation>
    </message>
</context>
<context>
    <name>ZyrFiles</name>
    <message>
        <source>There is not enough space on the disk. Nothing was changed.</source>
        <translation>Er is niet genoeg ruimte op de schijf. Er is niets veranderd.</translation>
    </message>
    <message>
        <source>The folder cannot be written to. Nothing was changed.</source>
        <translation>In de map kan niet worden geschreven. Er is niets veranderd.</translation>
    </message>
    <message>
        <source>The file could not be written (%1). Nothing was changed.</source>
        <translation>Het bestand kon niet worden geschreven (%1). Er is niets veranderd.</translation>
    </message>
    <message>
        <source>The file could not be written whole (%1); it may hold part of the change.</source>
        <translation>Het bestand kon niet volledig worden geschreven (%1); het kan een deel van de wijziging bevatten.</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryRightPanel</name>
    <message>
        <source>All statuses</source>
        <translation>Alle statussen</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>In behandeling</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Verzonden</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Ontvangen</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Vandaag</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gisteren</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Afgelopen week</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Periode</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Netwerken</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Status filter</source>
        <translation>Statusfilter</translation>
    </message>
    <message>
        <source>Period filter</source>
        <translation>Periodefilter</translation>
    </message>
    <message>
        <source>Network filter</source>
        <translation>Netwerkfilter</translation>
    </message>
    <message>
        <source>Error or declined</source>
        <translation>Fout of geweigerd</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryRightPanelInfoTx</name>
    <message>
        <source>Transaction details</source>
        <translation>Transactiedetails</translation>
    </message>
    <message>
        <source>Close the transaction details</source>
        <translation>Transactiedetails sluiten</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryScreen</name>
    <message>
        <source>Shows the transaction&apos;s details</source>
        <translation>Toont de details van de transactie</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Tijdstempel:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Waarde gekopieerd</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Explorer</translation>
    </message>
    <message>
        <source>Scroll down to load more...</source>
        <translation>Scroll omlaag om meer te laden...</translation>
    </message>
    <message>
        <source>History data loading...</source>
        <translation>Geschiedenis wordt geladen...</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Wallet ontgrendelen</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Vandaag</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gisteren</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Afgelopen week</translation>
    </message>
    <message>
        <source>Timestamp: </source>
        <translation>Tijdstempel: </translation>
    </message>
    <message>
        <source>There are no transactions yet</source>
        <translation>Er zijn nog geen transacties</translation>
    </message>
    <message>
        <source>History loading...</source>
        <translation>Geschiedenis laden...</translation>
    </message>
    <message>
        <source>Loading the oldest entries...</source>
        <translation>De oudste items worden geladen...</translation>
    </message>
    <message>
        <source>Go to the oldest</source>
        <translation>Naar de oudste</translation>
    </message>
    <message>
        <source>Copy the amount</source>
        <translation>Bedrag kopiëren</translation>
    </message>
    <message>
        <source>Copy the exchanged amount</source>
        <translation>Gewisseld bedrag kopiëren</translation>
    </message>
    <message>
        <source>Remove from the queue</source>
        <translation>Uit de wachtrij verwijderen</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Openen in de verkenner</translation>
    </message>
    <message>
        <source>Period filter</source>
        <translation>Periodefilter</translation>
    </message>
    <message numerus="yes">
        <source>%n operation(s) waiting in the queue to go out</source>
        <translation>
            <numerusform>%n bewerking wacht in de wachtrij om te worden verzonden</numerusform>
            <numerusform>%n bewerkingen wachten in de wachtrij om te worden verzonden</numerusform>
        </translation>
    </message>
    <message>
        <source>No transactions match the filter</source>
        <translation>Geen transacties voldoen aan het filter</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTab</name>
    <message>
        <source>Search</source>
        <translation>Zoeken</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Transacties</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Wallet ontgrendelen</translation>
    </message>
    <message>
        <source>Search transactions</source>
        <translation>Transacties zoeken</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTexts</name>
    <message>
        <source>Sent</source>
        <translation>Verzonden</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Ontvangen</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>In behandeling</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>In wachtrij</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fout</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Geweigerd</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Ruil</translation>
    </message>
    <message>
        <source>Order create</source>
        <translation>Order aanmaken</translation>
    </message>
    <message>
        <source>Order cancel</source>
        <translation>Order annuleren</translation>
    </message>
    <message>
        <source>Poll Create</source>
        <translation>Stemming aanmaken</translation>
    </message>
    <message>
        <source>Poll Vote</source>
        <translation>Stem uitbrengen</translation>
    </message>
    <message>
        <source>Vote</source>
        <translation>Stem</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Onbekend</translation>
    </message>
    <message>
        <source>fee: </source>
        <translation>kosten: </translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>TX hash</source>
        <translation>TX-hash</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Hash gekopieerd</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Toestand</translation>
    </message>
    <message>
        <source>TX status</source>
        <translation>TX-status</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Tijd</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Van</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Naar</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Sent to exchange</source>
        <translation>Verzonden naar ruil</translation>
    </message>
    <message>
        <source>Received from exchange</source>
        <translation>Ontvangen uit ruil</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Waarde</translation>
    </message>
    <message>
        <source>Deposited</source>
        <translation>Gestort</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>Verbranding</translation>
    </message>
    <message>
        <source>Validator fee</source>
        <translation>Validatorkosten</translation>
    </message>
    <message>
        <source>Network fee</source>
        <translation>Netwerkkosten</translation>
    </message>
    <message>
        <source>Service fee</source>
        <translation>Servicekosten</translation>
    </message>
    <message>
        <source>Total fee</source>
        <translation>Totale kosten</translation>
    </message>
    <message>
        <source>Atom</source>
        <translation>Atom</translation>
    </message>
    <message>
        <source>Atom copied</source>
        <translation>Atom gekopieerd</translation>
    </message>
    <message>
        <source>Network fee: </source>
        <translation>Netwerkkosten: </translation>
    </message>
    <message>
        <source>Validator fee: </source>
        <translation>Validatorkosten: </translation>
    </message>
    <message>
        <source>Service fee: </source>
        <translation>Servicekosten: </translation>
    </message>
    <message>
        <source>Total fee: </source>
        <translation>Totale kosten: </translation>
    </message>
    <message>
        <source>Deposited: </source>
        <translation>Gestort: </translation>
    </message>
    <message>
        <source>Burning: </source>
        <translation>Verbranding: </translation>
    </message>
    <message>
        <source>no fee: nothing was sent</source>
        <translation>geen kosten: er is niets verzonden</translation>
    </message>
    <message>
        <source>Not confirmed: the node does not answer</source>
        <translation>Niet bevestigd: de node antwoordt niet</translation>
    </message>
    <message>
        <source>none: nothing was sent</source>
        <translation>geen: er is niets verzonden</translation>
    </message>
    <message>
        <source>no fee was charged</source>
        <translation>er zijn geen kosten in rekening gebracht</translation>
    </message>
    <message>
        <source>Not confirmed: the node answers with an error (&quot;%1&quot;)</source>
        <translation>Niet bevestigd: de node antwoordt met een fout (&quot;%1&quot;)</translation>
    </message>
    <message>
        <source>none: no fee was charged</source>
        <translation>geen: er zijn geen kosten in rekening gebracht</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTopPanel</name>
    <message>
        <source>All statuses</source>
        <translation>Alle statussen</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>In behandeling</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Verzonden</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Ontvangen</translation>
    </message>
    <message>
        <source>Status filter</source>
        <translation>Statusfilter</translation>
    </message>
    <message>
        <source>Error or declined</source>
        <translation>Fout of geweigerd</translation>
    </message>
</context>
<context>
    <name>ZyrImageFiles</name>
    <message>
        <source>File not found: %1</source>
        <translation>Bestand niet gevonden: %1</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a FIFO, a socket, a device or a folder), so it was not read. Choose an image file.</source>
        <translation>%1 is geen gewoon bestand (een FIFO, een socket, een apparaat of een map) en is daarom niet gelezen. Kies een afbeeldingsbestand.</translation>
    </message>
    <message>
        <source>Image file is too large (over %1 MiB): %2</source>
        <translation>Afbeeldingsbestand is te groot (meer dan %1 MiB): %2</translation>
    </message>
    <message>
        <source>Image is too large (over %1 megapixels): %2</source>
        <translation>Afbeelding is te groot (meer dan %1 megapixels): %2</translation>
    </message>
    <message>
        <source>Failed to load image: %1</source>
        <translation>Kan afbeelding niet laden: %1</translation>
    </message>
    <message>
        <source>The image %1 could not be read: %2</source>
        <translation>De afbeelding %1 kan niet worden gelezen: %2</translation>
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
        <translation>Masternode is niet actief</translation>
    </message>
    <message>
        <source>Public key:</source>
        <translation>Publieke sleutel:</translation>
    </message>
    <message>
        <source>Node address:</source>
        <translation>Nodeadres:</translation>
    </message>
    <message>
        <source>Node IP:</source>
        <translation>Node-IP:</translation>
    </message>
    <message>
        <source>Node port:</source>
        <translation>Nodepoort:</translation>
    </message>
    <message>
        <source>Stake amount:</source>
        <translation>Stakebedrag:</translation>
    </message>
    <message>
        <source>Transaction hash of stake:</source>
        <translation>Transactiehash van stake:</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet address:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Stake wallet name:</source>
        <translation>Naam stake-wallet:</translation>
    </message>
    <message>
        <source>Stake wallet address:</source>
        <translation>Adres stake-wallet:</translation>
    </message>
    <message>
        <source>Availability of order:</source>
        <translation>Beschikbaarheid van order:</translation>
    </message>
    <message>
        <source>Node presence in list:</source>
        <translation>Node in lijst:</translation>
    </message>
    <message>
        <source>Node weight:</source>
        <translation>Nodegewicht:</translation>
    </message>
    <message>
        <source>Node status:</source>
        <translation>Nodestatus:</translation>
    </message>
    <message>
        <source>Blocks signed:</source>
        <translation>Ondertekende blokken:</translation>
    </message>
    <message>
        <source>Total Rewards:</source>
        <translation>Totale beloningen:</translation>
    </message>
    <message>
        <source>Total Blocks in the Network:</source>
        <translation>Totaal aantal blokken in het netwerk:</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>Masternode</translation>
    </message>
    <message>
        <source>Copy node info</source>
        <translation>Node-info kopiëren</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Waarde gekopieerd</translation>
    </message>
    <message>
        <source>Validator</source>
        <translation>Validator</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>%1 kopiëren</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsList</name>
    <message>
        <source>There are no transactions yet</source>
        <translation>Er zijn nog geen transacties</translation>
    </message>
    <message>
        <source>Timestamp: </source>
        <translation>Tijdstempel: </translation>
    </message>
    <message>
        <source>fee: </source>
        <translation>kosten: </translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Explorer</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Offline: the last known entries</source>
        <translation>Offline: de laatst bekende items</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Openen in de verkenner</translation>
    </message>
    <message>
        <source>Dismiss all failed</source>
        <translation>Alle mislukte verbergen</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsMasterNode</name>
    <message>
        <source>Last actions</source>
        <translation>Laatste acties</translation>
    </message>
    <message>
        <source>Last Actions data loading...</source>
        <translation>Laatste acties worden geladen...</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Geweigerd</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Tijdstempel:</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsScreen</name>
    <message>
        <source>Last Actions data loading...</source>
        <translation>Laatste acties worden geladen...</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Vernieuwen</translation>
    </message>
    <message>
        <source>There are no transactions yet</source>
        <translation>Er zijn nog geen transacties</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Tijdstempel:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Waarde gekopieerd</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Explorer</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Offline: the last known entries</source>
        <translation>Offline: de laatst bekende items</translation>
    </message>
    <message>
        <source>Refresh the last actions</source>
        <translation>Laatste acties vernieuwen</translation>
    </message>
    <message>
        <source>Copy the amount</source>
        <translation>Bedrag kopiëren</translation>
    </message>
    <message>
        <source>Copy the exchanged amount</source>
        <translation>Gewisseld bedrag kopiëren</translation>
    </message>
    <message>
        <source>Remove from the queue</source>
        <translation>Uit de wachtrij verwijderen</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Openen in de verkenner</translation>
    </message>
    <message>
        <source>Dismiss all failed</source>
        <translation>Alle mislukte verbergen</translation>
    </message>
</context>
<context>
    <name>ZyrLoaderMasterNodeRightPanel</name>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Negeren</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Opnieuw</translation>
    </message>
</context>
<context>
    <name>ZyrLogsRightPanel</name>
    <message>
        <source>Command History</source>
        <translation>Opdrachtgeschiedenis</translation>
    </message>
    <message>
        <source>Refresh history</source>
        <translation>Geschiedenis vernieuwen</translation>
    </message>
    <message>
        <source>Recent command executions</source>
        <translation>Recent uitgevoerde opdrachten</translation>
    </message>
    <message>
        <source>No command history yet</source>
        <translation>Nog geen opdrachtgeschiedenis</translation>
    </message>
    <message>
        <source>Commands will appear here as they execute</source>
        <translation>Opdrachten verschijnen hier zodra ze worden uitgevoerd</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Onbekend</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>In behandeling</translation>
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
        <translation>Logs worden geladen...</translation>
    </message>
    <message>
        <source>Wallet logs</source>
        <translation>Walletlogs</translation>
    </message>
    <message>
        <source>Vorteline node logs</source>
        <translation>Logs Vorteline-node</translation>
    </message>
    <message>
        <source>Pause updates</source>
        <translation>Updates pauzeren</translation>
    </message>
    <message>
        <source>Resume updates</source>
        <translation>Updates hervatten</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Gekopieerd naar klembord</translation>
    </message>
    <message>
        <source>Copy the line</source>
        <translation>Regel kopiëren</translation>
    </message>
</context>
<context>
    <name>ZyrLogsTopPanel</name>
    <message>
        <source>Export failure logs</source>
        <translation>Foutlogs exporteren</translation>
    </message>
    <message>
        <source>Export failure logs to file</source>
        <translation>Foutlogs exporteren naar bestand</translation>
    </message>
</context>
<context>
    <name>ZyrMainApplicationWindow</name>
    <message>
        <source>Vorteline website</source>
        <translation>Website van Vorteline</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Wallet</translation>
    </message>
    <message>
        <source>DEX OLD</source>
        <translation>DEX OUD</translation>
    </message>
    <message>
        <source>DEX</source>
        <translation>DEX</translation>
    </message>
    <message>
        <source>TX explorer</source>
        <translation>TX-explorer</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokens</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certificaten</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Orders</translation>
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
        <translation>Masternode</translation>
    </message>
    <message>
        <source>dApps</source>
        <translation>dApps</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>On this system the node is installed outside the wallet; no installer is offered here.</source>
        <translation>Op dit systeem wordt de node buiten de wallet geïnstalleerd; hier wordt geen installatieprogramma aangeboden.</translation>
    </message>
    <message>
        <source>Node latest supported version is installed</source>
        <translation>De nieuwste ondersteunde nodeversie is geïnstalleerd</translation>
    </message>
    <message>
        <source>You&apos;re using the most up-to-date version of node.</source>
        <translation>U gebruikt de meest recente versie van de node.</translation>
    </message>
    <message>
        <source>Current node version is unsupported</source>
        <translation>De huidige nodeversie wordt niet ondersteund</translation>
    </message>
    <message>
        <source>Incompatible node version</source>
        <translation>Incompatibele nodeversie</translation>
    </message>
    <message>
        <source>Node new version is available</source>
        <translation>Er is een nieuwe nodeversie beschikbaar</translation>
    </message>
    <message>
        <source>Vorteline node is missing</source>
        <translation>Vorteline-node ontbreekt</translation>
    </message>
    <message>
        <source>Your device is missing vorteline-node. Click &quot;Download&quot; to download the latest supported version, or switch to the Remote or Light mode.</source>
        <translation>Op uw apparaat ontbreekt vorteline-node. Klik op &quot;Download&quot; om de nieuwste ondersteunde versie te downloaden of schakel over naar de modus Extern of Light.</translation>
    </message>
    <message>
        <source>No vorteline-node was found on this computer.</source>
        <translation>Er is geen vorteline-node gevonden op deze computer.</translation>
    </message>
    <message>
        <source>Install the node with your system&apos;s tools, or switch to the Remote or Light mode.</source>
        <translation>Installeer de node met de hulpmiddelen van uw systeem of schakel over naar de modus Extern of Light.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Bijwerken</translation>
    </message>
    <message>
        <source>Downgrade</source>
        <translation>Downgraden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Switch mode</source>
        <translation>Modus wisselen</translation>
    </message>
    <message>
        <source>Local node</source>
        <translation>Lokale node</translation>
    </message>
    <message>
        <source>Remote node</source>
        <translation>Externe node</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>Light-modus</translation>
    </message>
    <message>
        <source>Lost connection to the Node. Reconnecting...</source>
        <translation>Verbinding met de node verbroken. Opnieuw verbinden...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Wallet update</source>
        <translation>Walletupdate</translation>
    </message>
    <message>
        <source>Duplicate wallets</source>
        <translation>Dubbele wallets</translation>
    </message>
    <message>
        <source>Current version: </source>
        <translation>Huidige versie: </translation>
    </message>
    <message>
        <source>Last version: </source>
        <translation>Nieuwste versie: </translation>
    </message>
    <message>
        <source>You have the latest version installed.</source>
        <translation>U hebt de nieuwste versie geïnstalleerd.</translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation>Verbindingsverzoek</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Gelukt</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Geannuleerd</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Transacties</translation>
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
        <translation>Transactie bevestigen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bevestigen</translation>
    </message>
    <message>
        <source>Duplicate wallets: </source>
        <translation>Dubbele wallets: </translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Netwerken</translation>
    </message>
    <message>
        <source>Connected dApps</source>
        <translation>Verbonden dApps</translation>
    </message>
    <message>
        <source>dApp Request</source>
        <translation>dApp-verzoek</translation>
    </message>
    <message>
        <source>State: </source>
        <translation>Toestand: </translation>
    </message>
    <message>
        <source>Active links: </source>
        <translation>Actieve links: </translation>
    </message>
    <message>
        <source> of </source>
        <translation> van </translation>
    </message>
    <message>
        <source>Sync network</source>
        <translation>Netwerk syncen</translation>
    </message>
    <message>
        <source>Your current node version %1 is not compatible. Please update to the latest supported version to continue.</source>
        <translation>Uw huidige nodeversie %1 is niet compatibel. Werk bij naar de nieuwste ondersteunde versie om door te gaan.</translation>
    </message>
    <message>
        <source>You&apos;re using version %1, which isn&apos;t tested with this application and may cause issues.</source>
        <translation>U gebruikt versie %1, die niet met deze applicatie is getest en problemen kan veroorzaken.</translation>
    </message>
    <message>
        <source>Downgrade to a compatible version?</source>
        <translation>Terug naar een compatibele versie?</translation>
    </message>
    <message>
        <source>You&apos;re using version %1. Version %2 is now available!</source>
        <translation>U gebruikt versie %1. Versie %2 is nu beschikbaar!</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Verbinding geweigerd</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Wallets</translation>
    </message>
    <message>
        <source>Current wallet</source>
        <translation>Huidige wallet</translation>
    </message>
    <message>
        <source>dApp connections</source>
        <translation>dApp-verbindingen</translation>
    </message>
    <message>
        <source>The dApp could not be loaded. It may be corrupted or incompatible.</source>
        <translation>De dApp kon niet worden geladen. Hij is mogelijk beschadigd of niet compatibel.</translation>
    </message>
    <message>
        <source>Connection to the node</source>
        <translation>Verbinding met de node</translation>
    </message>
</context>
<context>
    <name>ZyrMainMasterNodeScreen</name>
    <message>
        <source>What is needed to set up a master node?</source>
        <translation>Wat is er nodig om een masternode in te richten?</translation>
    </message>
    <message>
        <source>— A machine that will stay running 24/7</source>
        <translation>— Een machine die 24/7 blijft draaien</translation>
    </message>
    <message>
        <source>A home PC, a VPS or a Raspberry Pi will be suitable.
A mechanism has been developed to track the participation of master nodes in the consensus, which takes into account inaccessible nodes at the time of voting. Despite this, your node must be online 24/7, otherwise it will not earn validators fees.</source>
        <translation>Een thuis-pc, een VPS of een Raspberry Pi is geschikt.
Er is een mechanisme ontwikkeld om de deelname van masternodes aan de consensus te volgen, dat rekening houdt met nodes die op het moment van stemmen onbereikbaar zijn. Toch moet uw node 24/7 online zijn, anders verdient hij geen validatorkosten.</translation>
    </message>
    <message>
        <source>— A public IP address</source>
        <translation>— Een publiek IP-adres</translation>
    </message>
    <message>
        <source>While it is possible to use a private IP address, this will complicate the maintenance process. In the case of a private one, tracking of IP address changes will be required, as well as timely updates to the public node list. Otherwise, the node will not participate in consensus and will not earn validators fees.</source>
        <translation>Hoewel het mogelijk is een privé-IP-adres te gebruiken, bemoeilijkt dit het onderhoud. Bij een privéadres moeten wijzigingen van het IP-adres worden gevolgd en moet de publieke nodelijst tijdig worden bijgewerkt. Anders neemt de node niet deel aan de consensus en verdient hij geen validatorkosten.</translation>
    </message>
    <message>
        <source>— IPv4 protocol</source>
        <translation>— IPv4-protocol</translation>
    </message>
    <message>
        <source>The option to use an IP address with IPv6 protocol will be implemented in the future.</source>
        <translation>De mogelijkheid om een IP-adres met het IPv6-protocol te gebruiken wordt in de toekomst toegevoegd.</translation>
    </message>
    <message>
        <source>— Your wallet balance must have</source>
        <translation>— Uw walletsaldo moet bevatten</translation>
    </message>
    <message>
        <source>Start Master Node</source>
        <translation>Masternode starten</translation>
    </message>
    <message>
        <source>A registration is under way: follow it, retry or cancel it in its panel.</source>
        <translation>Er loopt een registratie: volg, herhaal of annuleer die in haar paneel.</translation>
    </message>
    <message>
        <source>No node is installed on this computer, and a Master Node runs on one: install the node, then start here.</source>
        <translation>Op deze computer is geen node geïnstalleerd en een Master Node draait op een node: installeer de node en start dan hier.</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodeNotFoundPopup</name>
    <message>
        <source>Master Node Not Found</source>
        <translation>Masternode niet gevonden</translation>
    </message>
    <message>
        <source>Your master node was not found in the list of master nodes. This may indicate that the node is inactive or has been removed from the network.

If you did not request this action, please contact technical support.</source>
        <translation>Uw masternode is niet gevonden in de lijst met masternodes. Dit kan betekenen dat de node inactief is of uit het netwerk is verwijderd.

Als u deze actie niet hebt aangevraagd, neem dan contact op met de technische ondersteuning.</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adres:</translation>
    </message>
    <message>
        <source>TX hash:</source>
        <translation>TX-hash:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Waarde gekopieerd</translation>
    </message>
    <message>
        <source>Delete Master Node</source>
        <translation>Masternode verwijderen</translation>
    </message>
    <message>
        <source>Copy the TX hash</source>
        <translation>Transactiehash kopiëren</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodePage</name>
    <message>
        <source>Success</source>
        <translation>Gelukt</translation>
    </message>
    <message>
        <source>Not a success</source>
        <translation>Niet gelukt</translation>
    </message>
    <message>
        <source>Order created</source>
        <translation>Order aangemaakt</translation>
    </message>
    <message>
        <source>Not created</source>
        <translation>Niet aangemaakt</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodeScreen</name>
    <message>
        <source>Checking %1... %2/%3</source>
        <translation>%1 controleren... %2/%3</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Bijwerken</translation>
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
        <translation>Onjuist certificaatpad</translation>
    </message>
    <message>
        <source>Invalid source or destination path</source>
        <translation>Ongeldig bron- of doelpad</translation>
    </message>
    <message>
        <source>Source certificate file does not exist</source>
        <translation>Bronbestand van het certificaat bestaat niet</translation>
    </message>
    <message>
        <source>Cannot create destination directory</source>
        <translation>Kan de doelmap niet aanmaken</translation>
    </message>
    <message>
        <source>Destination file already exists</source>
        <translation>Doelbestand bestaat al</translation>
    </message>
    <message>
        <source>Failed to copy certificate</source>
        <translation>Kopiëren van certificaat mislukt</translation>
    </message>
    <message>
        <source>The certificate name is not specified.</source>
        <translation>De certificaatnaam is niet opgegeven.</translation>
    </message>
    <message>
        <source>Certificate name already exists</source>
        <translation>Certificaatnaam bestaat al</translation>
    </message>
</context>
<context>
    <name>ZyrModuleDex</name>
    <message>
        <source>Error. Network not found</source>
        <translation>Fout. Netwerk niet gevonden</translation>
    </message>
    <message>
        <source>Error. The Network and the Validate fee have different ticker</source>
        <translation>Fout. Het netwerk en de validatorkosten hebben een verschillende ticker</translation>
    </message>
    <message>
        <source>Error. It is not possible to pay fees</source>
        <translation>Fout. Het betalen van de kosten is niet mogelijk</translation>
    </message>
    <message>
        <source>Error. It is not possible to pay</source>
        <translation>Fout. Betalen is niet mogelijk</translation>
    </message>
</context>
<context>
    <name>ZyrModuleDexLightPanel</name>
    <message>
        <source>Error. Enter the amount and the rate as numbers</source>
        <translation>Fout. Voer het bedrag en de koers in als getallen</translation>
    </message>
</context>
<context>
    <name>ZyrModuleMasterNode</name>
    <message>
        <source>false</source>
        <translation>nee</translation>
    </message>
    <message>
        <source>true</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>active</source>
        <translation>actief</translation>
    </message>
    <message>
        <source>no active</source>
        <translation>niet actief</translation>
    </message>
</context>
<context>
    <name>ZyrModuleQrScanner</name>
    <message>
        <source>QR code does not contain a valid wallet address</source>
        <translation>QR-code bevat geen geldig walletadres</translation>
    </message>
</context>
<context>
    <name>ZyrModuleSrvDex</name>
    <message>
        <source>Failed to get pairs data</source>
        <translation>Kan paargegevens niet ophalen</translation>
    </message>
    <message>
        <source>Missing required parameters</source>
        <translation>Vereiste parameters ontbreken</translation>
    </message>
    <message>
        <source>Empty response from node</source>
        <translation>Leeg antwoord van node</translation>
    </message>
    <message>
        <source>The node did not accept the transaction</source>
        <translation>De node heeft de transactie niet geaccepteerd</translation>
    </message>
</context>
<context>
    <name>ZyrModuleWallet</name>
    <message>
        <source>No seed phrase or recovery file</source>
        <translation>Geen seedzin of herstelbestand</translation>
    </message>
    <message>
        <source>Remove error</source>
        <translation>Fout bij verwijderen</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Kosten niet gevonden</translation>
    </message>
    <message>
        <source>Transfer error</source>
        <translation>Fout bij overboeking</translation>
    </message>
    <message>
        <source>Invalid amount</source>
        <translation>Ongeldig bedrag</translation>
    </message>
    <message>
        <source>Invalid amount: at most %1 digits after the decimal point</source>
        <translation>Ongeldig bedrag: hoogstens %1 cijfers na de decimale punt</translation>
    </message>
</context>
<context>
    <name>ZyrModuleWeb3</name>
    <message>
        <source>This connection request is no longer waiting (the dApp sent newer ones, or it went away). Connect again from the dApp.</source>
        <translation>Dit verbindingsverzoek wacht niet meer (de dApp stuurde nieuwere of is weg). Maak opnieuw verbinding vanuit de dApp.</translation>
    </message>
    <message>
        <source>The site stopped waiting: nothing was sent</source>
        <translation>De site wachtte niet langer: er is niets verzonden</translation>
    </message>
    <message>
        <source>%1 stopped waiting: nothing was sent</source>
        <translation>%1 wachtte niet langer: er is niets verzonden</translation>
    </message>
    <message>
        <source>The site stopped waiting: it was not connected</source>
        <translation>De site wachtte niet langer: hij is niet verbonden</translation>
    </message>
    <message>
        <source>%1 stopped waiting: it was not connected</source>
        <translation>%1 wachtte niet langer: hij is niet verbonden</translation>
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
        <translation>Cross-chain bridge voor het Vorteline-netwerk</translation>
    </message>
    <message>
        <source>Vorteline WebDex</source>
        <translation>Vorteline WebDex</translation>
    </message>
    <message>
        <source>Decentralized exchange for Vorteline Network</source>
        <translation>Gedecentraliseerde beurs voor het Vorteline-netwerk</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be the name of a dApp.</source>
        <translation>&quot;%1&quot; kan niet de naam van een dApp zijn.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Het bestand kan niet worden gelezen.</translation>
    </message>
    <message>
        <source>The file is not a zip archive, or it is empty.</source>
        <translation>Het bestand is geen zip-archief, of het is leeg.</translation>
    </message>
    <message>
        <source>The archive holds &quot;%1&quot; outside the folder &quot;%2&quot;: every entry of the dApp %3 must lie under %2.</source>
        <translation>Het archief bevat &quot;%1&quot; buiten de map &quot;%2&quot;: elk item van de dApp %3 moet onder %2 liggen.</translation>
    </message>
    <message>
        <source>Something named &quot;%1&quot; that is not a dApp&apos;s folder is in the dApps folder.</source>
        <translation>In de dApps-map staat &quot;%1&quot;, dat geen map van een dApp is.</translation>
    </message>
    <message>
        <source>The archive cannot be unpacked: %1.</source>
        <translation>Het archief kan niet worden uitgepakt: %1.</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>onbekende fout</translation>
    </message>
    <message>
        <source>A dApp named &quot;%1&quot; is already listed.</source>
        <translation>Er staat al een dApp met de naam &quot;%1&quot; in de lijst.</translation>
    </message>
</context>
<context>
    <name>ZyrModulesController</name>
    <message>
        <source>Confirmation Required</source>
        <translation>Bevestiging vereist</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Wallet</translation>
    </message>
    <message>
        <source>Please review and confirm the operation</source>
        <translation>Controleer en bevestig de bewerking</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppOverlay</name>
    <message>
        <source>Native dApp</source>
        <translation>Native dApp</translation>
    </message>
    <message>
        <source>Loading %1...</source>
        <translation>%1 laden...</translation>
    </message>
    <message>
        <source>Failed to load dApp</source>
        <translation>Kan dApp niet laden</translation>
    </message>
    <message>
        <source>The dApp could not be loaded. It may be corrupted or incompatible.</source>
        <translation>De dApp kon niet worden geladen. Hij is mogelijk beschadigd of niet compatibel.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppSettingsMenu</name>
    <message>
        <source>Run</source>
        <translation>Uitvoeren</translation>
    </message>
    <message>
        <source>Activate dApp</source>
        <translation>dApp activeren</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Deactivate dApp</source>
        <translation>dApp deactiveren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Delete dApp</source>
        <translation>dApp verwijderen</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppsFilterRow</name>
    <message>
        <source>Native dApps filter</source>
        <translation>Filter voor native dApps</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Geverifieerd</translation>
    </message>
    <message>
        <source>Unverified</source>
        <translation>Niet geverifieerd</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Beide</translation>
    </message>
</context>
<context>
    <name>ZyrNetworksPanel</name>
    <message>
        <source>Local node</source>
        <translation>Lokale node</translation>
    </message>
    <message>
        <source>Remote node</source>
        <translation>Externe node</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>Light-modus</translation>
    </message>
    <message>
        <source>State: </source>
        <translation>Toestand: </translation>
    </message>
    <message>
        <source>Target state: </source>
        <translation>Doeltoestand: </translation>
    </message>
    <message>
        <source>Active links: </source>
        <translation>Actieve links: </translation>
    </message>
    <message>
        <source> of </source>
        <translation> van </translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>Adres: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Verwerken...</translation>
    </message>
    <message>
        <source>Sync network</source>
        <translation>Netwerk syncen</translation>
    </message>
    <message>
        <source>Earlier networks</source>
        <translation>Vorige netwerken</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Het %1-adres kopiëren</translation>
    </message>
    <message>
        <source>Later networks</source>
        <translation>Volgende netwerken</translation>
    </message>
</context>
<context>
    <name>ZyrNodeAddFormatter</name>
    <message>
        <source>Action:</source>
        <translation>Actie:</translation>
    </message>
    <message>
        <source>Add this node to the node list of %1</source>
        <translation>Dit knooppunt toevoegen aan de knooppuntenlijst van %1</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Opdracht:</translation>
    </message>
    <message>
        <source>Add Node</source>
        <translation>Knooppunt toevoegen</translation>
    </message>
</context>
<context>
    <name>ZyrNodeModePopup</name>
    <message>
        <source>Select Node mode</source>
        <translation>Nodemodus selecteren</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Lokaal</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Extern</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>: Operate node locally (may require installation)</source>
        <translation>: Node lokaal beheren (installatie kan vereist zijn)</translation>
    </message>
    <message>
        <source>: Operate node remotely</source>
        <translation>: Node op afstand beheren</translation>
    </message>
    <message>
        <source>: Working with public RPC nodes</source>
        <translation>: Werken met publieke RPC-nodes</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>Masternode</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>• %1 tab is not supported</source>
        <translation>• Tabblad %1 wordt niet ondersteund</translation>
    </message>
    <message>
        <source>You can change the mode in the settings menu</source>
        <translation>U kunt de modus wijzigen in het menu Instellingen</translation>
    </message>
    <message>
        <source>RPC node address</source>
        <translation>RPC-nodeadres</translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation>Niet meer vragen</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accepteren</translation>
    </message>
    <message>
        <source>This is a public node&apos;s address. Remote mode needs a node you trust; choose Light mode to use public nodes.</source>
        <translation>Dit is het adres van een openbare node. De externe modus heeft een node nodig die u vertrouwt; kies de lichte modus om openbare nodes te gebruiken.</translation>
    </message>
    <message>
        <source>The address could not be used.</source>
        <translation>Dit adres kan niet worden gebruikt.</translation>
    </message>
    <message>
        <source>Node mode</source>
        <translation>Nodemodus</translation>
    </message>
</context>
<context>
    <name>ZyrNodeRestartFormatter</name>
    <message>
        <source>Action:</source>
        <translation>Actie:</translation>
    </message>
    <message>
        <source>Meanwhile:</source>
        <translation>Intussen:</translation>
    </message>
    <message>
        <source>Restart the node?</source>
        <translation>De node herstarten?</translation>
    </message>
    <message>
        <source>Stop the node on this computer and start it again</source>
        <translation>De node op deze computer stoppen en opnieuw starten</translation>
    </message>
    <message>
        <source>The wallet cannot reach the node until it is back; it reconnects by itself.</source>
        <translation>De portemonnee kan de node pas weer bereiken als die terug is; ze maakt zelf opnieuw verbinding.</translation>
    </message>
</context>
<context>
    <name>ZyrNodeSettingsPanel</name>
    <message>
        <source>Go online at start</source>
        <translation>Online gaan bij start</translation>
    </message>
    <message>
        <source>Debug mode</source>
        <translation>Debugmodus</translation>
    </message>
    <message>
        <source>Detailed command log</source>
        <translation>Gedetailleerd opdrachtlog</translation>
    </message>
    <message>
        <source>RPC server</source>
        <translation>RPC-server</translation>
    </message>
    <message>
        <source>RPC server address</source>
        <translation>RPC-serveradres</translation>
    </message>
    <message>
        <source>Notification address</source>
        <translation>Notificatieadres</translation>
    </message>
    <message>
        <source>Node settings</source>
        <translation>Node-instellingen</translation>
    </message>
    <message>
        <source>No configuration of a local node was found on this computer.</source>
        <translation>Er is geen configuratie van een lokale node gevonden op deze computer.</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Netwerken</translation>
    </message>
    <message>
        <source>Role: %1</source>
        <translation>Rol: %1</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>niet ingesteld</translation>
    </message>
    <message>
        <source>Saved changes take effect when the node restarts.</source>
        <translation>Opgeslagen wijzigingen worden van kracht wanneer de node opnieuw start.</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerpen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
</context>
<context>
    <name>ZyrNodeWaitPanel</name>
    <message>
        <source>Local</source>
        <translation>Lokaal</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Extern</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>the node on this computer</source>
        <translation>de node op deze computer</translation>
    </message>
    <message>
        <source>the public nodes</source>
        <translation>de openbare nodes</translation>
    </message>
    <message>
        <source>no address entered</source>
        <translation>geen adres ingevoerd</translation>
    </message>
    <message>
        <source>Creating and restoring a wallet wait for the node. Check the node mode (%1), the node address (%2) and that the node works on the network you want.</source>
        <translation>Een wallet aanmaken en herstellen wachten op de node. Controleer de nodemodus (%1), het node-adres (%2) en of de node werkt op het netwerk dat u wilt.</translation>
    </message>
    <message>
        <source>Change node mode</source>
        <translation>Nodemodus wijzigen</translation>
    </message>
    <message>
        <source>Import a wallet file</source>
        <translation>Portemonneebestand importeren</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
</context>
<context>
    <name>ZyrOpenFilePicker</name>
    <message>
        <source>Folder above</source>
        <translation>Bovenliggende map</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Openen</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>Bestandstype</translation>
    </message>
    <message>
        <source>Folder chosen: %1</source>
        <translation>Gekozen map: %1</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Kiezen</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Deze map is leeg</translation>
    </message>
</context>
<context>
    <name>ZyrOrderCreate</name>
    <message>
        <source>New Order</source>
        <translation>Nieuwe order</translation>
    </message>
    <message>
        <source>Select Type</source>
        <translation>Type selecteren</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Netwerken</translation>
    </message>
    <message>
        <source>Fee value</source>
        <translation>Kostenbedrag</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prijs</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokens</translation>
    </message>
    <message>
        <source>Amount units</source>
        <translation>Aantal eenheden</translation>
    </message>
    <message>
        <source>Node address</source>
        <translation>Nodeadres</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Regio</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Geen</translation>
    </message>
    <message>
        <source>Continent</source>
        <translation>Continent</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Certificaat</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certificaten</translation>
    </message>
    <message>
        <source>Create new Order</source>
        <translation>Nieuwe order aanmaken</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Eenheid</translation>
    </message>
</context>
<context>
    <name>ZyrOrderCreateDone</name>
    <message>
        <source>Order created
successfully</source>
        <translation>Order succesvol
aangemaakt</translation>
    </message>
    <message>
        <source>Creating order error</source>
        <translation>Fout bij aanmaken order</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gereed</translation>
    </message>
</context>
<context>
    <name>ZyrOrderHeader</name>
    <message>
        <source>%1 Order %2</source>
        <translation>%1-order %2</translation>
    </message>
</context>
<context>
    <name>ZyrOrderInfo</name>
    <message>
        <source>Info about order</source>
        <translation>Orderinfo</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>%1 kopiëren</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersMasterNodeRightPanel</name>
    <message>
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Personal</source>
        <translation>Persoonlijk</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prijs</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>Edit order</source>
        <translation>Order bewerken</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Order aanmaken</translation>
    </message>
    <message>
        <source>Copy the hash</source>
        <translation>Hash kopiëren</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersPage</name>
    <message>
        <source>Orders loading...</source>
        <translation>Orders laden...</translation>
    </message>
    <message>
        <source>New Order</source>
        <translation>Nieuwe order</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersScreen</name>
    <message>
        <source>Orders loading...</source>
        <translation>Orders laden...</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersTab</name>
    <message>
        <source>New Order</source>
        <translation>Nieuwe order</translation>
    </message>
</context>
<context>
    <name>ZyrPlatformNotifier</name>
    <message>
        <source>Show Wallet</source>
        <translation>Wallet tonen</translation>
    </message>
    <message>
        <source>Enable Notifications</source>
        <translation>Meldingen inschakelen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <source>Vorteline Wallet</source>
        <translation>Vorteline Wallet</translation>
    </message>
    <message>
        <source>%1 requests approval for &apos;%2&apos;</source>
        <translation>%1 vraagt goedkeuring voor &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Approval Required</source>
        <translation>Goedkeuring vereist</translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation>Verbindingsverzoek</translation>
    </message>
    <message>
        <source>%1 wants to connect
%2</source>
        <translation>%1 wil verbinding maken
%2</translation>
    </message>
</context>
<context>
    <name>ZyrQrImageDialog</name>
    <message>
        <source>Select QR Code Image</source>
        <translation>QR-codeafbeelding selecteren</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation>Afbeeldingen (*.png *.jpg *.jpeg *.bmp *.gif)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle bestanden (*)</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>Afbeeldingen (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
</context>
<context>
    <name>ZyrQrScannerPopup</name>
    <message>
        <source>Could not find valid QR code in image</source>
        <translation>Geen geldige QR-code gevonden in de afbeelding</translation>
    </message>
    <message>
        <source>Point camera at wallet address QR code</source>
        <translation>Richt de camera op de QR-code van het walletadres</translation>
    </message>
    <message>
        <source>Point camera at WalletConnect QR code</source>
        <translation>Richt de camera op de WalletConnect-QR-code</translation>
    </message>
    <message>
        <source>Camera Permission Required</source>
        <translation>Cameratoestemming vereist</translation>
    </message>
    <message>
        <source>Please allow camera access in your device settings to scan QR codes.</source>
        <translation>Sta cameratoegang toe in de instellingen van uw apparaat om QR-codes te scannen.</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Instellingen openen</translation>
    </message>
    <message>
        <source>Choose from Gallery Instead</source>
        <translation>In plaats daarvan uit galerij kiezen</translation>
    </message>
    <message>
        <source>Scan QR Code</source>
        <translation>QR-code scannen</translation>
    </message>
    <message>
        <source>Choose from Gallery</source>
        <translation>Kiezen uit galerij</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>QR Code Detected!</source>
        <translation>QR-code gedetecteerd!</translation>
    </message>
</context>
<context>
    <name>ZyrQueueRemovalFormatter</name>
    <message>
        <source>Transfer:</source>
        <translation>Overboeking:</translation>
    </message>
    <message>
        <source>The queue no longer holds this transfer</source>
        <translation>De wachtrij bevat deze overboeking niet meer</translation>
    </message>
    <message>
        <source>Remove a queued transfer</source>
        <translation>Overboeking uit de wachtrij verwijderen</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Verzenden naar:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Then:</source>
        <translation>Daarna:</translation>
    </message>
    <message>
        <source>The transfer leaves the queue and is not sent.</source>
        <translation>De overboeking verlaat de wachtrij en wordt niet verzonden.</translation>
    </message>
    <message>
        <source>Remove %1 %2 from the queue?</source>
        <translation>%1 %2 uit de wachtrij verwijderen?</translation>
    </message>
</context>
<context>
    <name>ZyrReceiveScreen</name>
    <message>
        <source>Receive</source>
        <translation>Ontvangen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Terug</translation>
    </message>
</context>
<context>
    <name>ZyrRecipientDropDown</name>
    <message>
        <source>Address book</source>
        <translation>Adresboek</translation>
    </message>
    <message>
        <source>Save name</source>
        <translation>Naam opslaan</translation>
    </message>
    <message>
        <source>Edit name</source>
        <translation>Naam bewerken</translation>
    </message>
    <message>
        <source>Delete contact</source>
        <translation>Contact verwijderen</translation>
    </message>
    <message>
        <source>Choose from the address book</source>
        <translation>Kiezen uit het adresboek</translation>
    </message>
    <message>
        <source>Contact name</source>
        <translation>Naam van het contact</translation>
    </message>
    <message>
        <source>Save the name of %1</source>
        <translation>Naam van %1 opslaan</translation>
    </message>
    <message>
        <source>Edit the name of %1</source>
        <translation>Naam van %1 bewerken</translation>
    </message>
    <message>
        <source>Delete the contact %1</source>
        <translation>Contact %1 verwijderen</translation>
    </message>
    <message>
        <source>Send to %1</source>
        <translation>Verzenden naar %1</translation>
    </message>
</context>
<context>
    <name>ZyrRecoveryPanel</name>
    <message>
        <source>File loaded</source>
        <translation>Bestand geladen</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Bestand opgeslagen</translation>
    </message>
    <message>
        <source>File loading error.</source>
        <translation>Fout bij laden.</translation>
    </message>
    <message>
        <source>File saving error.</source>
        <translation>Fout bij opslaan.</translation>
    </message>
    <message>
        <source>The clipboard does not
contain 24 words</source>
        <translation>Het klembord bevat
geen 24 woorden</translation>
    </message>
    <message>
        <source>Restore wallet</source>
        <translation>Wallet herstellen</translation>
    </message>
    <message>
        <source>New wallet</source>
        <translation>Nieuwe wallet</translation>
    </message>
    <message numerus="yes">
        <source>Recovery method: %n words</source>
        <translation>
            <numerusform>Herstelmethode: %n woord</numerusform>
            <numerusform>Herstelmethode: %n woorden</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovery method: Backup file</source>
        <translation>Herstelmethode: back-upbestand</translation>
    </message>
    <message>
        <source>Copy the previously saved words to the clipboard and click the &apos;Paste&apos; button.</source>
        <translation>Kopieer de eerder opgeslagen woorden naar het klembord en klik op de knop &apos;Plakken&apos;.</translation>
    </message>
    <message>
        <source>Keep these words in a safe place. They will be required to restore your wallet in case of loss of access to it.</source>
        <translation>Bewaar deze woorden op een veilige plek. Ze zijn nodig om uw wallet te herstellen als u de toegang ertoe verliest.</translation>
    </message>
    <message>
        <source>Click the &apos;Load&apos; button and select the previously saved backup file.</source>
        <translation>Klik op de knop &apos;Laden&apos; en selecteer het eerder opgeslagen back-upbestand.</translation>
    </message>
    <message>
        <source>Click the &apos;Save&apos; button and keep backup file in a safe place. They will be required to restore your wallet in case of loss of access to it.</source>
        <translation>Klik op de knop &apos;Opslaan&apos; en bewaar het back-upbestand op een veilige plek. Het is nodig om uw wallet te herstellen als u de toegang ertoe verliest.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Words copied</source>
        <translation>Woorden gekopieerd</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Plakken</translation>
    </message>
    <message>
        <source>clear all</source>
        <translation>alles wissen</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Volgende</translation>
    </message>
    <message>
        <source>Open wallet recovery file...</source>
        <translation>Herstelbestand van wallet openen...</translation>
    </message>
    <message>
        <source>Save wallet recovery file...</source>
        <translation>Herstelbestand van wallet opslaan...</translation>
    </message>
    <message>
        <source>Wallet recovery files (*.walletbackup)</source>
        <translation>Herstelbestanden van wallet (*.walletbackup)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle bestanden (*)</translation>
    </message>
    <message>
        <source>Confirm Creation</source>
        <translation>Aanmaken bevestigen</translation>
    </message>
    <message>
        <source>I&apos;m aware that a wallet seed phrase can&apos;t be generated after wallet creation</source>
        <translation>Ik ben me ervan bewust dat er na het aanmaken van de wallet geen seedzin meer kan worden gegenereerd</translation>
    </message>
    <message>
        <source>I&apos;m aware that a wallet backup file can&apos;t be generated after wallet creation</source>
        <translation>Ik ben me ervan bewust dat er na het aanmaken van de wallet geen back-upbestand meer kan worden gegenereerd</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I save the seed phrase correctly I will lose access to my wallet after deleting it</source>
        <translation>Ik ben me ervan bewust dat ik na het verwijderen de toegang tot mijn wallet verlies als ik de seedzin niet correct bewaar</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I have an undamaged backup file I will lose access to my wallet after deleting it</source>
        <translation>Ik ben me ervan bewust dat ik na het verwijderen de toegang tot mijn wallet verlies als ik geen onbeschadigd back-upbestand heb</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Doorgaan</translation>
    </message>
    <message numerus="yes">
        <source>Type or paste all %n words to go on.</source>
        <translation>
            <numerusform>Typ of plak het woord om verder te gaan.</numerusform>
            <numerusform>Typ of plak alle %n woorden om verder te gaan.</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy the words, or tick &quot;I have written the words down&quot;, to go on.</source>
        <translation>Kopieer de woorden, of vink &quot;Ik heb de woorden opgeschreven&quot; aan, om verder te gaan.</translation>
    </message>
    <message>
        <source>Load the backup file to go on.</source>
        <translation>Laad het back-upbestand om verder te gaan.</translation>
    </message>
    <message>
        <source>Save the backup file to go on.</source>
        <translation>Sla het back-upbestand op om verder te gaan.</translation>
    </message>
    <message>
        <source>I have written the words down</source>
        <translation>Ik heb de woorden opgeschreven</translation>
    </message>
    <message numerus="yes">
        <source>The clipboard does not contain %n words</source>
        <translation>
            <numerusform>Het klembord bevat geen %n woord</numerusform>
            <numerusform>Het klembord bevat geen %n woorden</numerusform>
        </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Word %1</source>
        <translation>Woord %1</translation>
    </message>
    <message>
        <source>Word %1 is not in the word list.</source>
        <translation>Woord %1 staat niet in de woordenlijst.</translation>
    </message>
    <message>
        <source>Words %1 are not in the word list.</source>
        <translation>Woorden %1 staan niet in de woordenlijst.</translation>
    </message>
    <message>
        <source>Check the words before restoring</source>
        <translation>Controleer de woorden vóór het herstellen</translation>
    </message>
    <message>
        <source>Words outside the list make another wallet, not the one written on your paper: it is empty, and what it receives is lost when you later restore from the right words.</source>
        <translation>Woorden buiten de lijst maken een andere wallet, niet die op uw papier: die is leeg, en wat er binnenkomt gaat verloren wanneer u later met de juiste woorden herstelt.</translation>
    </message>
    <message>
        <source>Check the words</source>
        <translation>Woorden controleren</translation>
    </message>
    <message>
        <source>Restore anyway</source>
        <translation>Toch herstellen</translation>
    </message>
</context>
<context>
    <name>ZyrRemoveMasterNodePopup</name>
    <message>
        <source>Are you sure you would like to delete this master node?</source>
        <translation>Weet u zeker dat u deze masternode wilt verwijderen?</translation>
    </message>
    <message>
        <source>Warning: Before deleting the master node, it is recommended to save all data about it for potential future recovery.</source>
        <translation>Waarschuwing: het wordt aanbevolen om vóór het verwijderen van de masternode alle gegevens ervan op te slaan voor eventueel later herstel.</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adres:</translation>
    </message>
    <message>
        <source>Stake:</source>
        <translation>Stake:</translation>
    </message>
    <message>
        <source>I am sure that I want to delete this master node</source>
        <translation>Ik weet zeker dat ik deze masternode wil verwijderen</translation>
    </message>
    <message>
        <source>Delete Master Node</source>
        <translation>Masternode verwijderen</translation>
    </message>
</context>
<context>
    <name>ZyrRunCmdFormatter</name>
    <message>
        <source>Command:</source>
        <translation>Opdracht:</translation>
    </message>
    <message>
        <source>Runs on:</source>
        <translation>Draait op:</translation>
    </message>
    <message>
        <source>the node&apos;s command server</source>
        <translation>de opdrachtserver van de node</translation>
    </message>
    <message>
        <source>the node&apos;s tool program on this computer</source>
        <translation>het toolprogramma van de node op deze computer</translation>
    </message>
    <message>
        <source>Run console command</source>
        <translation>Consoleopdracht uitvoeren</translation>
    </message>
</context>
<context>
    <name>ZyrSaveFileDialog</name>
    <message>
        <source>Replace file?</source>
        <translation>Bestand vervangen?</translation>
    </message>
    <message>
        <source>A file named &quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>Er bestaat al een bestand met de naam &quot;%1&quot;. Wilt u het vervangen?</translation>
    </message>
    <message>
        <source>Type a file name.</source>
        <translation>Typ een bestandsnaam.</translation>
    </message>
    <message>
        <source>Folder above</source>
        <translation>Bovenliggende map</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Bestandsnaam</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a folder. Type the file name only: the file is saved in the folder shown.</source>
        <translation>&quot;%1&quot; bevat een map. Typ alleen de bestandsnaam: het bestand wordt opgeslagen in de getoonde map.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name.</source>
        <translation>&quot;%1&quot; is geen bestandsnaam.</translation>
    </message>
    <message>
        <source>The folder shown no longer exists. Choose another folder.</source>
        <translation>De getoonde map bestaat niet meer. Kies een andere map.</translation>
    </message>
    <message>
        <source>The folder shown cannot be written to. Choose another folder.</source>
        <translation>In de getoonde map kan niet worden geschreven. Kies een andere map.</translation>
    </message>
    <message>
        <source>The file cannot be saved here.</source>
        <translation>Het bestand kan hier niet worden opgeslagen.</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>Bestandstype</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Deze map is leeg</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Bestanden</translation>
    </message>
</context>
<context>
    <name>ZyrSettingsScreen</name>
    <message>
        <source>Wallets</source>
        <translation>Wallets</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Walletinstellingen</translation>
    </message>
    <message>
        <source>Add a wallet</source>
        <translation>Portemonnee toevoegen</translation>
    </message>
</context>
<context>
    <name>ZyrSettingsSections</name>
    <message>
        <source>Local</source>
        <translation>Lokaal</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Extern</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Remove the node&apos;s data?</source>
        <translation>Gegevens van de node verwijderen?</translation>
    </message>
    <message>
        <source>The node&apos;s chains and database are deleted and downloaded again from the network. Wallet files are not touched.</source>
        <translation>De ketens en de database van de node worden verwijderd en opnieuw gedownload van het netwerk. Walletbestanden blijven ongewijzigd.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbinding</translation>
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
        <translation>Nodemodus</translation>
    </message>
    <message>
        <source>Remote node address</source>
        <translation>Adres externe node</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Toepassen</translation>
    </message>
    <message>
        <source>The node runs on this computer.</source>
        <translation>De node draait op deze computer.</translation>
    </message>
    <message>
        <source>The wallet works with a node you trust at the address above.</source>
        <translation>De wallet werkt met een node die u vertrouwt, op het adres hierboven.</translation>
    </message>
    <message>
        <source>The wallet works with public nodes; the node&apos;s own settings are not available.</source>
        <translation>De wallet werkt met publieke nodes; de eigen instellingen van de node zijn niet beschikbaar.</translation>
    </message>
    <message>
        <source>Restart node</source>
        <translation>Node herstarten</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Verwijderen...</translation>
    </message>
    <message>
        <source>Remove node data</source>
        <translation>Nodegegevens verwijderen</translation>
    </message>
    <message>
        <source>Node settings...</source>
        <translation>Node-instellingen...</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Versies</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Wallet</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Controleren op updates</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>onbekend</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Controleren</translation>
    </message>
    <message>
        <source>Tell me when a new wallet version is out</source>
        <translation>Melden wanneer er een nieuwe walletversie is</translation>
    </message>
    <message>
        <source>Tell me when the node needs an update</source>
        <translation>Melden wanneer de node een update nodig heeft</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Indeling</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>This is a public node&apos;s address. Remote mode needs a node you trust; choose Light mode to use public nodes.</source>
        <translation>Dit is het adres van een openbare node. De externe modus heeft een node nodig die u vertrouwt; kies de lichte modus om openbare nodes te gebruiken.</translation>
    </message>
    <message>
        <source>Restarting the node...</source>
        <translation>Node wordt herstart...</translation>
    </message>
</context>
<context>
    <name>ZyrSharedFundsController</name>
    <message>
        <source>The operation was not sent: some of its details are missing.</source>
        <translation>De bewerking is niet verzonden: enkele gegevens ontbreken.</translation>
    </message>
</context>
<context>
    <name>ZyrSharedFundsTab</name>
    <message>
        <source>Shared Fund
Placed to queue</source>
        <translation>Gedeeld fonds
in wachtrij geplaatst</translation>
    </message>
    <message>
        <source>Id queue:
</source>
        <translation>Wachtrij-ID:
</translation>
    </message>
    <message>
        <source>Id queue copied</source>
        <translation>Wachtrij-ID gekopieerd</translation>
    </message>
    <message>
        <source>Shared fund
Created successfully!</source>
        <translation>Gedeeld fonds
succesvol aangemaakt!</translation>
    </message>
    <message>
        <source>Address:
</source>
        <translation>Adres:
</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>Shared fund
Creating error</source>
        <translation>Gedeeld fonds
fout bij aanmaken</translation>
    </message>
    <message>
        <source>Refill
Placed to queue</source>
        <translation>Aanvulling
in wachtrij geplaatst</translation>
    </message>
    <message>
        <source>Refill
Successfully!</source>
        <translation>Aanvulling
gelukt!</translation>
    </message>
    <message>
        <source>Refill
Error!</source>
        <translation>Aanvullen
mislukt!</translation>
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
        <translation>Gedeelde fondsen
in wachtrij geplaatst</translation>
    </message>
    <message>
        <source>Shared funds
Created successfully!</source>
        <translation>Gedeelde fondsen
succesvol aangemaakt!</translation>
    </message>
    <message>
        <source>Shared funds
Error create!</source>
        <translation>Gedeelde fondsen
fout bij aanmaken!</translation>
    </message>
</context>
<context>
    <name>ZyrStartMasterNodeRightPanel</name>
    <message>
        <source>Create new certificate</source>
        <translation>Nieuw certificaat aanmaken</translation>
    </message>
    <message>
        <source>Upload certificate</source>
        <translation>Certificaat uploaden</translation>
    </message>
    <message>
        <source>Select existing certificate</source>
        <translation>Bestaand certificaat selecteren</translation>
    </message>
    <message>
        <source>Start master node</source>
        <translation>Masternode starten</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Certificaat</translation>
    </message>
    <message>
        <source>Enter certificate name</source>
        <translation>Voer de certificaatnaam in</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Handtekening</translation>
    </message>
    <message>
        <source>Unpin certificate</source>
        <translation>Certificaat losmaken</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Certificaten</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Wallet</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Wallets</translation>
    </message>
    <message>
        <source>Fee value</source>
        <translation>Kostenbedrag</translation>
    </message>
    <message>
        <source>Stake value</source>
        <translation>Stakebedrag</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Saldo:</translation>
    </message>
    <message>
        <source>Start Master Node</source>
        <translation>Masternode starten</translation>
    </message>
    <message>
        <source>Existing certificate</source>
        <translation>Bestaand certificaat</translation>
    </message>
    <message>
        <source>Certificates (%1)</source>
        <translation>Certificaten (%1)</translation>
    </message>
</context>
<context>
    <name>ZyrTokensTab</name>
    <message>
        <source>List of all available tokens in the networks</source>
        <translation>Lijst met alle beschikbare tokens in de netwerken</translation>
    </message>
    <message>
        <source>Total Supply</source>
        <translation>Totale voorraad</translation>
    </message>
    <message>
        <source>Info about token</source>
        <translation>Tokeninfo</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Auth signs</source>
        <translation>Auth-handt.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Vlaggen</translation>
    </message>
    <message>
        <source>Decimals</source>
        <translation>Decimalen</translation>
    </message>
    <message>
        <source>Current supply</source>
        <translation>Huidige voorraad</translation>
    </message>
    <message>
        <source>Total supply</source>
        <translation>Totale voorraad</translation>
    </message>
    <message>
        <source>Total emissions</source>
        <translation>Totale uitgifte</translation>
    </message>
    <message>
        <source>Ticker from</source>
        <translation>Ticker van</translation>
    </message>
    <message>
        <source>Ticker rate</source>
        <translation>Tickerkoers</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Handtekeningen</translation>
    </message>
    <message>
        <source>KEY</source>
        <translation>SLEUTEL</translation>
    </message>
    <message>
        <source>Key sign copied</source>
        <translation>Handtekening gekopieerd</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>TYPE</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Grootte</translation>
    </message>
    <message>
        <source>Emission</source>
        <translation>Uitgifte</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Copy the sign key</source>
        <translation>Ondertekeningssleutel kopiëren</translation>
    </message>
</context>
<context>
    <name>ZyrTransactionQueueController</name>
    <message>
        <source>Not enough %1: the operation needs %2 %1, the balance is %3 %1.</source>
        <translation>Niet genoeg %1: de bewerking vraagt %2 %1, het saldo is %3 %1.</translation>
    </message>
</context>
<context>
    <name>ZyrTransferAnnouncer</name>
    <message>
        <source>Your transfer of %1 is sent.</source>
        <translation>Uw overboeking van %1 is verzonden.</translation>
    </message>
    <message>
        <source>The network declined it.</source>
        <translation>Het netwerk heeft het geweigerd.</translation>
    </message>
    <message>
        <source>Your transfer of %1 failed: %2</source>
        <translation>Uw overboeking van %1 is mislukt: %2</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificaat:</translation>
    </message>
    <message>
        <source>Public key:</source>
        <translation>Publieke sleutel:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Conditional transaction creation</source>
        <translation>Aanmaken van voorwaardelijke transactie</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondRefillFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Conditional transaction refill</source>
        <translation>Aanvullen van voorwaardelijke transactie</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Service UID:</source>
        <translation>Service-UID:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Conditional transaction removal</source>
        <translation>Verwijderen van voorwaardelijke transactie</translation>
    </message>
</context>
<context>
    <name>ZyrTxCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Verzenden naar:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Recipient %1</source>
        <translation>Ontvanger %1</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Totaalbedrag</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>te groot</translation>
    </message>
    <message>
        <source>Warning:</source>
        <translation>Waarschuwing:</translation>
    </message>
    <message>
        <source>%1 recipients but %2 amounts: the transfer will be refused</source>
        <translation>%1 ontvangers maar %2 bedragen: de overboeking wordt geweigerd</translation>
    </message>
    <message>
        <source>Transfer of tokens to another wallet</source>
        <translation>Overboeking van tokens naar een andere wallet</translation>
    </message>
    <message>
        <source>Burning of tokens.</source>
        <translation>Verbranding van tokens.</translation>
    </message>
    <message>
        <source>Bridge transaction or other custom transactions.</source>
        <translation>Bridge-transactie of andere aangepaste transacties.</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>The address %1 is of %2, not %3: the transfer will be refused</source>
        <translation>Het adres %1 hoort bij %2, niet bij %3: de overdracht wordt geweigerd</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexOrderCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Paar:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Koers:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>DEX order creation transaction</source>
        <translation>Transactie voor aanmaken van DEX-order</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexOrderRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Paar:</translation>
    </message>
    <message>
        <source>You will receive:</source>
        <translation>U ontvangt:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Koers:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>DEX order removal transaction</source>
        <translation>Transactie voor verwijderen van DEX-order</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexPurchaseFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Paar:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Koers:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>DEX order purchase transaction</source>
        <translation>Transactie voor aankoop van DEX-order</translation>
    </message>
</context>
<context>
    <name>ZyrTxJsonFormatter</name>
    <message>
        <source>JSON transaction creation</source>
        <translation>Aanmaken van JSON-transactie</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Transaction:</source>
        <translation>Transactie:</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>ontbreekt</translation>
    </message>
    <message>
        <source>cannot be read as a transaction</source>
        <translation>kan niet als transactie worden gelezen</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Change:</source>
        <translation>Wisselgeld:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Verzenden naar:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Totaalbedrag</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>te groot</translation>
    </message>
</context>
<context>
    <name>ZyrTxOrderStakerFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Tax:</source>
        <translation>Heffing:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Staker order creation transaction</source>
        <translation>Transactie voor aanmaken van stakerorder</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedHoldFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Signs minimum:</source>
        <translation>Min. handtekeningen:</translation>
    </message>
    <message>
        <source>pKey hashes:</source>
        <translation>pKey-hashes:</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>Tag:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Shared Funds Hold</source>
        <translation>Gedeeld fonds: vastzetten</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedRefillFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Shared Funds Refill</source>
        <translation>Gedeeld fonds: aanvullen</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedSignFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificaat:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Shared Funds Sign</source>
        <translation>Gedeeld fonds: ondertekenen</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedTakeFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Verzenden naar:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Shared Funds Take</source>
        <translation>Gedeeld fonds: opnemen</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Totaalbedrag</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>te groot</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexCancelAllFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Paar:</translation>
    </message>
    <message>
        <source>Side:</source>
        <translation>Zijde:</translation>
    </message>
    <message>
        <source>Seller:</source>
        <translation>Verkoper:</translation>
    </message>
    <message>
        <source>Limit:</source>
        <translation>Limiet:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>DEX v2 cancel all orders</source>
        <translation>DEX v2: alle orders annuleren</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexMigrateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>From (old tx):</source>
        <translation>Van (oude tx):</translation>
    </message>
    <message>
        <source>New rate:</source>
        <translation>Nieuwe koers:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>DEX v2 order migration</source>
        <translation>DEX v2: ordermigratie</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Paar:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Koers:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Waarde:</translation>
    </message>
    <message>
        <source>Fill policy:</source>
        <translation>Uitvoeringsbeleid:</translation>
    </message>
    <message>
        <source>Min fill value:</source>
        <translation>Min. uitvoeringswaarde:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>DEX v2 order creation</source>
        <translation>DEX v2: order aanmaken</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Order:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>DEX v2 order removal</source>
        <translation>DEX v2: order verwijderen</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderUpdateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Order:</translation>
    </message>
    <message>
        <source>New value:</source>
        <translation>Nieuwe waarde:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>DEX v2 order update</source>
        <translation>DEX v2: order bijwerken</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseAutoFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Paar:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Waarde:</translation>
    </message>
    <message>
        <source>Min rate:</source>
        <translation>Min. koers:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Koers restantorder:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Servicekosten:</translation>
    </message>
    <message>
        <source>DEX v2 auto purchase</source>
        <translation>DEX v2: automatische aankoop</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Order:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Paar:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Waarde:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Koers restantorder:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Servicekosten:</translation>
    </message>
    <message>
        <source>DEX v2 purchase</source>
        <translation>DEX v2: aankoop</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseMultiFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Orders count:</source>
        <translation>Aantal orders:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Paar:</translation>
    </message>
    <message>
        <source>Total value:</source>
        <translation>Totale waarde:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Koers restantorder:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Servicekosten:</translation>
    </message>
    <message>
        <source>DEX v2 multi-order purchase</source>
        <translation>DEX v2: aankoop van meerdere orders</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeDelegateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificaat:</translation>
    </message>
    <message>
        <source>Node address:</source>
        <translation>Nodeadres:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Stake delegate transaction</source>
        <translation>Transactie voor stake-delegatie</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeInvalidateFormatter</name>
    <message>
        <source>Stake invalidate transaction</source>
        <translation>Transactie voor stake-invalidatie</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeLockFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Time staking:</source>
        <translation>Stakingduur:</translation>
    </message>
    <message>
        <source>Reinvest:</source>
        <translation>Herinvesteren:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Stake lock transaction</source>
        <translation>Transactie voor stake-vergrendeling</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeTakeFormatter</name>
    <message>
        <source>Stake take transaction</source>
        <translation>Transactie voor stake-opname</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Hash:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
</context>
<context>
    <name>ZyrTxVoteFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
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
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Voting transaction</source>
        <translation>Stemtransactie</translation>
    </message>
</context>
<context>
    <name>ZyrTxVotingFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Walletnaam:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Walletadres:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netwerk:</translation>
    </message>
    <message>
        <source>Question:</source>
        <translation>Vraag:</translation>
    </message>
    <message>
        <source>Option:</source>
        <translation>Optie:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Validatorkosten:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>Voting creation transaction</source>
        <translation>Transactie voor aanmaken van stemming</translation>
    </message>
</context>
<context>
    <name>ZyrUnreadableWallets</name>
    <message>
        <source>it was written by a newer version</source>
        <translation>het is door een nieuwere versie geschreven</translation>
    </message>
    <message>
        <source>it is not a wallet file</source>
        <translation>het is geen walletbestand</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>het bestand is beschadigd</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>het bestand kan niet worden geopend</translation>
    </message>
    <message>
        <source>its name must end in .vwallet</source>
        <translation>de naam moet eindigen op .vwallet</translation>
    </message>
    <message>
        <source>its name is another wallet&apos;s name written another way (letter case, composed letters): rename one of them</source>
        <translation>de naam is die van een andere wallet, anders geschreven (hoofdletters, samengestelde letters): hernoem er één</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>het bestand kan niet worden gelezen</translation>
    </message>
    <message>
        <source>Wallet file %1 is there but cannot be read: %2.</source>
        <translation>Walletbestand %1 is aanwezig maar kan niet worden gelezen: %2.</translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationBottomSheet</name>
    <message>
        <source>Action required</source>
        <translation>Actie vereist</translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationPopupContent</name>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Technical</source>
        <translation>Technisch</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Gekopieerd</translation>
    </message>
    <message>
        <source>No details available</source>
        <translation>Geen details beschikbaar</translation>
    </message>
    <message>
        <source>JSON copied</source>
        <translation>JSON gekopieerd</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bevestigen</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>%1 kopiëren</translation>
    </message>
    <message>
        <source>Copy the JSON</source>
        <translation>JSON kopiëren</translation>
    </message>
</context>
<context>
    <name>ZyrVPNOrdersController</name>
    <message>
        <source>The VPN orders address is not set</source>
        <translation>Het adres voor VPN-orders is niet ingesteld</translation>
    </message>
    <message>
        <source>The VPN orders address is not an http or https address</source>
        <translation>Het adres voor VPN-orders is geen http- of https-adres</translation>
    </message>
    <message>
        <source>The VPN orders reply is larger than 1 MiB</source>
        <translation>Het antwoord voor VPN-orders is groter dan 1 MiB</translation>
    </message>
    <message>
        <source>The VPN orders service did not answer within 15 s</source>
        <translation>De service voor VPN-orders heeft niet binnen 15 s geantwoord</translation>
    </message>
    <message>
        <source>The VPN orders request failed</source>
        <translation>Het verzoek voor VPN-orders is mislukt</translation>
    </message>
</context>
<context>
    <name>ZyrVPNServiceTab</name>
    <message>
        <source>Create your first VPN order</source>
        <translation>Maak uw eerste VPN-order aan</translation>
    </message>
    <message>
        <source>New VPN order</source>
        <translation>Nieuwe VPN-order</translation>
    </message>
    <message>
        <source>Location </source>
        <translation>Locatie </translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>Node Addr</source>
        <translation>Nodeadres</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prijs</translation>
    </message>
</context>
<context>
    <name>ZyrVpnClientScreen</name>
    <message>
        <source>Time connected:</source>
        <translation>Verbindingstijd:</translation>
    </message>
    <message>
        <source>Connection established</source>
        <translation>Verbinding tot stand gebracht</translation>
    </message>
    <message>
        <source>IP requested</source>
        <translation>Aangevraagd IP</translation>
    </message>
    <message>
        <source>Virtual network interface</source>
        <translation>Virtuele netwerkinterface</translation>
    </message>
    <message>
        <source>Download speed</source>
        <translation>Downloadsnelheid</translation>
    </message>
    <message>
        <source>Upload speed</source>
        <translation>Uploadsnelheid</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Gedownload</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Packets received</source>
        <translation>Ontvangen pakketten</translation>
    </message>
    <message>
        <source>Packets sent</source>
        <translation>Verzonden pakketten</translation>
    </message>
    <message>
        <source>Current usage</source>
        <translation>Huidig verbruik</translation>
    </message>
    <message>
        <source>Escrow payment</source>
        <translation>Escrowbetaling</translation>
    </message>
    <message>
        <source>Escrow spent</source>
        <translation>Escrow besteed</translation>
    </message>
    <message>
        <source>Escrow left</source>
        <translation>Escrow resterend</translation>
    </message>
    <message>
        <source>Summary spent</source>
        <translation>Totaal besteed</translation>
    </message>
    <message>
        <source>Summary left</source>
        <translation>Totaal resterend</translation>
    </message>
    <message>
        <source>Top up</source>
        <translation>Opwaarderen</translation>
    </message>
    <message>
        <source>Refund</source>
        <translation>Terugbetaling</translation>
    </message>
    <message>
        <source>VPN orders</source>
        <translation>VPN-orders</translation>
    </message>
</context>
<context>
    <name>ZyrVpnClientTopPanel</name>
    <message>
        <source>Connected to:</source>
        <translation>Verbonden met:</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Verbreken</translation>
    </message>
</context>
<context>
    <name>ZyrWalletControlPopups</name>
    <message>
        <source>Wallet controls</source>
        <translation>Walletbeheer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Acties</translation>
    </message>
    <message>
        <source>Create new wallet</source>
        <translation>Nieuwe wallet aanmaken</translation>
    </message>
    <message>
        <source>Create a new wallet</source>
        <translation>Nieuwe portemonnee maken</translation>
    </message>
    <message>
        <source>Restore wallet</source>
        <translation>Wallet herstellen</translation>
    </message>
    <message>
        <source>Restore wallet from seed phrase or backup file</source>
        <translation>Wallet herstellen met seedzin of back-upbestand</translation>
    </message>
    <message>
        <source>Import wallet</source>
        <translation>Wallet importeren</translation>
    </message>
    <message>
        <source>Import existing .vwallet file</source>
        <translation>Bestaand .vwallet-bestand importeren</translation>
    </message>
    <message>
        <source>Export wallet</source>
        <translation>Wallet exporteren</translation>
    </message>
    <message>
        <source>Export wallet to .vwallet file</source>
        <translation>Wallet exporteren naar .vwallet-bestand</translation>
    </message>
    <message>
        <source>Manage wallets</source>
        <translation>Wallets beheren</translation>
    </message>
    <message>
        <source>Open wallet manager</source>
        <translation>Walletbeheer openen</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Adresboek</translation>
    </message>
    <message>
        <source>Named recipient addresses</source>
        <translation>Benoemde ontvangstadressen</translation>
    </message>
    <message>
        <source>Import Wallet</source>
        <translation>Portemonnee importeren</translation>
    </message>
    <message>
        <source>Wallet files (*.vwallet)</source>
        <translation>Portemonneebestanden (*.vwallet)</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Importfout</translation>
    </message>
    <message>
        <source>Wallets list</source>
        <translation>Walletlijst</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Wallets</translation>
    </message>
    <message>
        <source>Outdated signature!</source>
        <translation>Verouderde handtekening!</translation>
    </message>
    <message>
        <source>Imported from node</source>
        <translation>Geïmporteerd uit node</translation>
    </message>
    <message>
        <source>Node wallet cannot be modified</source>
        <translation>Node-wallet kan niet worden gewijzigd</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Wallet ontgrendelen</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Wallet deactiveren</translation>
    </message>
    <message>
        <source>You must unlock the wallet before you can delete it.</source>
        <translation>U moet de wallet ontgrendelen voordat u deze kunt verwijderen.</translation>
    </message>
    <message>
        <source>Delete wallet</source>
        <translation>Wallet verwijderen</translation>
    </message>
    <message>
        <source>Export Wallet</source>
        <translation>Wallet exporteren</translation>
    </message>
    <message>
        <source>Select wallet to export</source>
        <translation>Selecteer de wallet om te exporteren</translation>
    </message>
    <message>
        <source>Node wallet</source>
        <translation>Node-wallet</translation>
    </message>
    <message>
        <source>Imported wallet</source>
        <translation>Geïmporteerde wallet</translation>
    </message>
    <message>
        <source>App wallet</source>
        <translation>App-wallet</translation>
    </message>
    <message>
        <source>Wallet is locked</source>
        <translation>Wallet is vergrendeld</translation>
    </message>
    <message>
        <source>Wallet is unlocked</source>
        <translation>Wallet is ontgrendeld</translation>
    </message>
    <message>
        <source>Node wallet cannot be exported</source>
        <translation>Node-wallet kan niet worden geëxporteerd</translation>
    </message>
    <message>
        <source>Are you sure you would like to delete this wallet?</source>
        <translation>Weet u zeker dat u deze wallet wilt verwijderen?</translation>
    </message>
    <message>
        <source>When the Wallet is restarted, this wallet will be re-ported from the vorteline node.</source>
        <translation>Wanneer de Wallet opnieuw wordt gestart, wordt deze wallet opnieuw geïmporteerd uit de vorteline-node.</translation>
    </message>
    <message>
        <source>I am sure that I want to delete this wallet</source>
        <translation>Ik weet zeker dat ik deze wallet wil verwijderen</translation>
    </message>
    <message>
        <source>Export error</source>
        <translation>Exportfout</translation>
    </message>
    <message>
        <source>Wallet exported to %1</source>
        <translation>Portemonnee geëxporteerd naar %1</translation>
    </message>
    <message>
        <source>The node cannot be reached: creating and restoring a wallet wait for it.</source>
        <translation>Het knooppunt is niet bereikbaar: een wallet aanmaken en herstellen wachten erop.</translation>
    </message>
    <message>
        <source>Delete the wallet %1</source>
        <translation>Wallet %1 verwijderen</translation>
    </message>
    <message>
        <source>Shows how to move the wallet %1 to a current signature</source>
        <translation>Laat zien hoe u portemonnee %1 naar een actuele handtekening overzet</translation>
    </message>
</context>
<context>
    <name>ZyrWalletNames</name>
    <message>
        <source>The name %1 looks like the name of the wallet %2 (their letters look alike), so the two could be taken for one another. The existing wallet was kept; choose another name.</source>
        <translation>De naam %1 lijkt op de naam van de wallet %2 (hun letters zien er hetzelfde uit), zodat ze met elkaar verward kunnen worden. De bestaande wallet is behouden; kies een andere naam.</translation>
    </message>
    <message>
        <source>The name %1 holds a character that cannot be seen or that turns the direction of the text (U+%2), so it would look like another name. Choose another name.</source>
        <translation>De naam %1 bevat een teken dat niet te zien is of de richting van de tekst omkeert (U+%2), zodat hij op een andere naam zou lijken. Kies een andere naam.</translation>
    </message>
</context>
<context>
    <name>ZyrWalletOutdatedChecker</name>
    <message>
        <source>Wallets with outdated signatures</source>
        <translation>Wallets met verouderde handtekeningen</translation>
    </message>
    <message>
        <source>Our service is performing a security upgrade. Your current wallet uses an outdated signature type. Please, to avoid issues, create a new wallet and transfer your funds.</source>
        <translation>Onze service voert een beveiligingsupgrade uit. Uw huidige wallet gebruikt een verouderd handtekeningtype. Maak om problemen te voorkomen een nieuwe wallet aan en zet uw tegoed daarnaar over.</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPage</name>
    <message>
        <source>You don’t have any wallets. Create a new wallet or import an existing one.</source>
        <translation>U hebt geen wallets. Maak een nieuwe wallet aan of importeer een bestaande.</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Aan de slag</translation>
    </message>
    <message>
        <source>Wallet protected</source>
        <translation>Wallet beveiligd</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Wallet ontgrendelen</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Adresboek</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokens</translation>
    </message>
    <message>
        <source>Shared funds</source>
        <translation>Gedeelde fondsen</translation>
    </message>
    <message>
        <source> address: </source>
        <translation> adres: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>Wallet loading...</source>
        <translation>Wallet laden...</translation>
    </message>
    <message>
        <source>Last Actions loading...</source>
        <translation>Laatste acties laden...</translation>
    </message>
    <message>
        <source>Data loading...</source>
        <translation>Gegevens laden...</translation>
    </message>
    <message>
        <source>There are no tokens yet</source>
        <translation>Er zijn nog geen tokens</translation>
    </message>
    <message>
        <source>Show less tokens</source>
        <translation>Minder tokens tonen</translation>
    </message>
    <message>
        <source>Show all tokens</source>
        <translation>Alle tokens tonen</translation>
    </message>
    <message>
        <source>Last actions</source>
        <translation>Laatste acties</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Saldo</translation>
    </message>
    <message>
        <source>Wallet address</source>
        <translation>Walletadres</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Ontvangen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Verzenden</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Walletinstellingen</translation>
    </message>
    <message>
        <source>Show QR code</source>
        <translation>QR-code tonen</translation>
    </message>
    <message>
        <source>The wallet is locked: unlock it to send tokens.</source>
        <translation>De wallet is vergrendeld: ontgrendel hem om tokens te versturen.</translation>
    </message>
    <message>
        <source>Not confirmed since %1</source>
        <translation>Niet bevestigd sinds %1</translation>
    </message>
    <message>
        <source>Not confirmed by the node</source>
        <translation>Niet bevestigd door de node</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Het %1-adres kopiëren</translation>
    </message>
    <message>
        <source>Show the %1 address as a QR code</source>
        <translation>Het %1-adres als QR-code tonen</translation>
    </message>
    <message>
        <source>A view of the current wallet</source>
        <translation>Een weergave van de huidige portemonnee</translation>
    </message>
    <message>
        <source>Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.</source>
        <translation>Offline: geen node antwoordt. Controleer of de node draait en, onder Instellingen, de nodemodus en het adres; Verzenden en Web3 wachten erop.</translation>
    </message>
    <message>
        <source>The network shown</source>
        <translation>Het getoonde netwerk</translation>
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
        <translation>Annuleren</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPopups</name>
    <message>
        <source>Unlock wallet</source>
        <translation>Wallet ontgrendelen</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Ontgrendelen</translation>
    </message>
    <message>
        <source>The wallet&apos;s activation has expired. </source>
        <translation>De activering van de wallet is verlopen. </translation>
    </message>
    <message>
        <source>Enter the password of the wallet %1</source>
        <translation>Voer het wachtwoord van wallet %1 in</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Wachtwoord</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 uur</translation>
    </message>
    <message>
        <source>8 hours</source>
        <translation>8 uur</translation>
    </message>
    <message>
        <source>24 hours</source>
        <translation>24 uur</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Wallet deactiveren</translation>
    </message>
    <message>
        <source>Deactivate</source>
        <translation>Deactiveren</translation>
    </message>
    <message>
        <source>Lock the wallet %1? Its password will be needed to use it again.</source>
        <translation>Wallet %1 vergrendelen? Het wachtwoord is nodig om deze weer te gebruiken.</translation>
    </message>
    <message>
        <source>Create password for this wallet</source>
        <translation>Wachtwoord aanmaken voor deze wallet</translation>
    </message>
    <message>
        <source>Create password</source>
        <translation>Wachtwoord aanmaken</translation>
    </message>
    <message>
        <source>The wallet %1 has no password. Protect it with one?</source>
        <translation>Wallet %1 heeft geen wachtwoord. Met een wachtwoord beveiligen?</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Aanmaken</translation>
    </message>
    <message>
        <source>Password (Confirmation)</source>
        <translation>Wachtwoord (bevestiging)</translation>
    </message>
    <message>
        <source>Wallet password must contain at least 4 characters</source>
        <translation>Het walletwachtwoord moet minimaal 4 tekens bevatten</translation>
    </message>
    <message>
        <source>You entered two different passwords. Please try again.</source>
        <translation>U hebt twee verschillende wachtwoorden ingevoerd. Probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Wrong password. Check it and try again.</source>
        <translation>Onjuist wachtwoord. Controleer het en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>The wallet could not be unlocked: %1</source>
        <translation>De portemonnee kon niet worden ontgrendeld: %1</translation>
    </message>
    <message>
        <source>Unlocking...</source>
        <translation>Ontgrendelen...</translation>
    </message>
    <message>
        <source>Password created</source>
        <translation>Wachtwoord aangemaakt</translation>
    </message>
    <message>
        <source>The password could not be created.</source>
        <translation>Het wachtwoord kon niet worden aangemaakt.</translation>
    </message>
    <message>
        <source>Unlock for</source>
        <translation>Ontgrendelen voor</translation>
    </message>
</context>
<context>
    <name>ZyrWalletSettingsSheet</name>
    <message>
        <source>Wallet settings</source>
        <translation>Walletinstellingen</translation>
    </message>
    <message>
        <source>Node wallet cannot be modified</source>
        <translation>Node-wallet kan niet worden gewijzigd</translation>
    </message>
    <message>
        <source>The wallet has no password.</source>
        <translation>De portemonnee heeft geen wachtwoord.</translation>
    </message>
    <message>
        <source>Wallet is locked</source>
        <translation>Wallet is vergrendeld</translation>
    </message>
    <message>
        <source>Wallet is unlocked</source>
        <translation>Wallet is ontgrendeld</translation>
    </message>
    <message>
        <source>Set password</source>
        <translation>Wachtwoord instellen</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Wallet ontgrendelen</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Wallet deactiveren</translation>
    </message>
    <message>
        <source>Export wallet</source>
        <translation>Wallet exporteren</translation>
    </message>
    <message>
        <source>Delete wallet</source>
        <translation>Wallet verwijderen</translation>
    </message>
    <message>
        <source>You must unlock the wallet before you can delete it.</source>
        <translation>U moet de wallet ontgrendelen voordat u deze kunt verwijderen.</translation>
    </message>
    <message>
        <source>Manage wallets</source>
        <translation>Wallets beheren</translation>
    </message>
    <message>
        <source>Add a wallet</source>
        <translation>Portemonnee toevoegen</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Adresboek</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Wallet</translation>
    </message>
</context>
<context>
    <name>ZyrWalletStartSheet</name>
    <message>
        <source>Add a wallet</source>
        <translation>Portemonnee toevoegen</translation>
    </message>
    <message>
        <source>Create a new wallet</source>
        <translation>Nieuwe portemonnee maken</translation>
    </message>
    <message>
        <source>Restore a wallet</source>
        <translation>Portemonnee herstellen</translation>
    </message>
    <message>
        <source>Import a wallet file</source>
        <translation>Portemonneebestand importeren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Import Wallet</source>
        <translation>Portemonnee importeren</translation>
    </message>
    <message>
        <source>Wallet files (*.vwallet)</source>
        <translation>Portemonneebestanden (*.vwallet)</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Importfout</translation>
    </message>
</context>
<context>
    <name>ZyrWalletTab</name>
    <message>
        <source>Wallet:</source>
        <translation>Wallet:</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Wallets</translation>
    </message>
    <message>
        <source>Set password</source>
        <translation>Wachtwoord instellen</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Ontgrendelen</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Vergrendelen</translation>
    </message>
    <message>
        <source>Create password for this wallet</source>
        <translation>Wachtwoord aanmaken voor deze wallet</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Wallet ontgrendelen</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Wallet deactiveren</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Walletinstellingen</translation>
    </message>
    <message>
        <source>Web3</source>
        <translation>Web3</translation>
    </message>
    <message>
        <source>Web3 Connect</source>
        <translation>Web3-verbinding</translation>
    </message>
    <message numerus="yes">
        <source>Web3: %n active session(s)</source>
        <translation>
            <numerusform>Web3: %n actieve sessie</numerusform>
            <numerusform>Web3: %n actieve sessies</numerusform>
        </translation>
    </message>
    <message>
        <source>Web3: Ready</source>
        <translation>Web3: gereed</translation>
    </message>
    <message>
        <source>Web3: Connect to dApp</source>
        <translation>Web3: verbinden met dApp</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Verzenden</translation>
    </message>
    <message>
        <source>Send tokens to one or multiple recipients</source>
        <translation>Tokens verzenden naar een of meer ontvangers</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Tokens</translation>
    </message>
    <message>
        <source>Shared funds</source>
        <translation>Gedeelde fondsen</translation>
    </message>
    <message>
        <source>You don’t have any wallets. Create a new wallet or import an existing one.</source>
        <translation>U hebt geen wallets. Maak een nieuwe wallet aan of importeer een bestaande.</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Aan de slag</translation>
    </message>
    <message>
        <source>Connecting to a node...</source>
        <translation>Verbinden met een node...</translation>
    </message>
    <message>
        <source>Wallet data loading...</source>
        <translation>Walletgegevens laden...</translation>
    </message>
    <message>
        <source>Creating wallet...</source>
        <translation>Wallet aanmaken...</translation>
    </message>
    <message>
        <source>Wallets loading...</source>
        <translation>Wallets laden...</translation>
    </message>
    <message>
        <source>Wallet address: </source>
        <translation>Walletadres: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Adres gekopieerd</translation>
    </message>
    <message>
        <source>Show QR code</source>
        <translation>QR-code tonen</translation>
    </message>
    <message>
        <source>full balance:</source>
        <translation>totaal saldo:</translation>
    </message>
    <message>
        <source>available balance:</source>
        <translation>beschikbaar saldo:</translation>
    </message>
    <message>
        <source>Last actions</source>
        <translation>Laatste acties</translation>
    </message>
    <message>
        <source>Restore a wallet: follow the steps on the right.</source>
        <translation>Portemonnee herstellen: volg de stappen rechts.</translation>
    </message>
    <message>
        <source>New wallet: follow the steps on the right.</source>
        <translation>Nieuwe portemonnee: volg de stappen rechts.</translation>
    </message>
    <message>
        <source>The wallet is locked: unlock it to send tokens.</source>
        <translation>De wallet is vergrendeld: ontgrendel hem om tokens te versturen.</translation>
    </message>
    <message>
        <source>Not confirmed since %1</source>
        <translation>Niet bevestigd sinds %1</translation>
    </message>
    <message>
        <source>Not confirmed by the node</source>
        <translation>Niet bevestigd door de node</translation>
    </message>
    <message>
        <source>Refresh balances</source>
        <translation>Saldi vernieuwen</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Het %1-adres kopiëren</translation>
    </message>
    <message>
        <source>Show the %1 address as a QR code</source>
        <translation>Het %1-adres als QR-code tonen</translation>
    </message>
    <message>
        <source>Current wallet</source>
        <translation>Huidige wallet</translation>
    </message>
    <message>
        <source>No address on this network: the wallet does not know the network&apos;s identifier, so it can show balances only.</source>
        <translation>Geen adres op dit netwerk: de portemonnee kent de identificatie van het netwerk niet en kan alleen saldi tonen.</translation>
    </message>
    <message>
        <source>Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.</source>
        <translation>Offline: geen node antwoordt. Controleer of de node draait en, onder Instellingen, de nodemodus en het adres; Verzenden en Web3 wachten erop.</translation>
    </message>
    <message>
        <source>A view of the current wallet</source>
        <translation>Een weergave van de huidige portemonnee</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3ErrorPopup</name>
    <message>
        <source>Web3 Start Failed</source>
        <translation>Starten van Web3 mislukt</translation>
    </message>
    <message>
        <source>The port on which the Web3 API server is running is occupied. If you have Vorteline Dashboard running, please turn it off.</source>
        <translation>De poort waarop de Web3 API-server draait, is bezet. Als Vorteline Dashboard actief is, sluit het dan af.</translation>
    </message>
    <message>
        <source>Don&apos;t show again</source>
        <translation>Niet meer tonen</translation>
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
        <translation>Lokale verbinding</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Openen in browser</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Verbreken</translation>
    </message>
    <message>
        <source>Session Details</source>
        <translation>Sessiedetails</translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation>Protocol:</translation>
    </message>
    <message>
        <source>Session ID:</source>
        <translation>Sessie-ID:</translation>
    </message>
    <message>
        <source>Allowed Methods:</source>
        <translation>Toegestane methoden:</translation>
    </message>
    <message>
        <source>All methods allowed</source>
        <translation>Alle methoden toegestaan</translation>
    </message>
    <message>
        <source>No methods specified</source>
        <translation>Geen methoden opgegeven</translation>
    </message>
    <message>
        <source>Hide the session&apos;s details</source>
        <translation>Sessiedetails verbergen</translation>
    </message>
    <message>
        <source>Show the session&apos;s details</source>
        <translation>Sessiedetails tonen</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3SessionsPanel</name>
    <message>
        <source>Connected dApps</source>
        <translation>Verbonden dApps</translation>
    </message>
    <message numerus="yes">
        <source>Web3: %n active session(s)</source>
        <translation>
            <numerusform>Web3: %n actieve sessie</numerusform>
            <numerusform>Web3: %n actieve sessies</numerusform>
        </translation>
    </message>
    <message>
        <source>Web3: Ready</source>
        <translation>Web3: gereed</translation>
    </message>
    <message>
        <source>Web3: Disconnected</source>
        <translation>Web3: niet verbonden</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbinden...</translation>
    </message>
    <message>
        <source>Waiting for dApp response</source>
        <translation>Wachten op antwoord van dApp</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Geen actieve sessies</translation>
    </message>
    <message>
        <source>Web3 Links</source>
        <translation>Web3-koppelingen</translation>
    </message>
    <message>
        <source>No connected sites yet</source>
        <translation>Nog geen verbonden sites</translation>
    </message>
    <message>
        <source>Remove site</source>
        <translation>Site verwijderen</translation>
    </message>
    <message>
        <source>Disconnect Session?</source>
        <translation>Sessie verbreken?</translation>
    </message>
    <message>
        <source>Disconnect from</source>
        <translation>Verbinding verbreken met</translation>
    </message>
    <message>
        <source>this dApp</source>
        <translation>deze dApp</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Verbreken</translation>
    </message>
    <message>
        <source>The WalletConnect relay cannot be reached now. Check the Internet connection and try again.</source>
        <translation>De WalletConnect-relay is nu niet bereikbaar. Controleer de internetverbinding en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>The pairing did not succeed: %1</source>
        <translation>Het koppelen is niet gelukt: %1</translation>
    </message>
    <message>
        <source>The pairing did not succeed. Copy a new link from the dApp and try again.</source>
        <translation>Het koppelen is niet gelukt. Kopieer een nieuwe link uit de dApp en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>older entry: name only</source>
        <translation>ouder item: alleen naam</translation>
    </message>
    <message>
        <source>Allow %1</source>
        <translation>%1 toestaan</translation>
    </message>
    <message>
        <source>Remove the site %1</source>
        <translation>Site %1 verwijderen</translation>
    </message>
    <message>
        <source>WalletConnect link</source>
        <translation>WalletConnect-link</translation>
    </message>
</context>
<context>
    <name>ZyrWebServerController</name>
    <message>
        <source>The port %1 of the Web3 API is held by another program.</source>
        <translation>De poort %1 van de Web3 API wordt bezet door een ander programma.</translation>
    </message>
    <message>
        <source>The port %1 of the Web3 API is held by another program of your own user.</source>
        <translation>De poort %1 van de Web3 API wordt bezet door een ander programma van uw eigen gebruiker.</translation>
    </message>
    <message>
        <source>The port %1 of the Web3 API is held by a program of another user, &quot;%2&quot;: the wallet does not serve dApps until that program lets it go.</source>
        <translation>De poort %1 van de Web3 API wordt bezet door een programma van een andere gebruiker, &quot;%2&quot;: de wallet bedient geen dApps totdat dat programma hem vrijgeeft.</translation>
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
        <translation>Laden...</translation>
    </message>
</context>
</TS>
