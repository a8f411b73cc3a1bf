<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>AllNodesBlock</name>
    <message>
        <source>Available nodes </source>
        <translation>Доступные ноды </translation>
    </message>
</context>
<context>
    <name>CertificateInfoItem</name>
    <message>
        <source>Date of creation</source>
        <translation>Дата создания</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Домен</translation>
    </message>
    <message>
        <source>Expiration date</source>
        <translation>Срок действия</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Организация</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Полное имя</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Тип подписи</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Приватность</translation>
    </message>
    <message>
        <source>Ownership</source>
        <translation>Владение</translation>
    </message>
    <message>
        <source>Public key</source>
        <translation>Открытый ключ</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>Метаданные</translation>
    </message>
    <message>
        <source>Info about certificate</source>
        <translation>Сведения о сертификате</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Скопировано</translation>
    </message>
</context>
<context>
    <name>CreateCertificateItem</name>
    <message>
        <source>Domain</source>
        <translation>Домен</translation>
    </message>
    <message>
        <source>Expiration date (DD.MM.YYYY)</source>
        <translation>Срок действия (ДД.ММ.ГГГГ)</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Организация</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Полное имя</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Recovery certificate</source>
        <translation>Восстановить сертификат</translation>
    </message>
    <message>
        <source>Create certificate</source>
        <translation>Создать сертификат</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Обязательно</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Certificate storage location</source>
        <translation>Место хранения сертификата</translation>
    </message>
    <message>
        <source>Wallet - the ownership rights of the created certificate</source>
        <translation>Кошелёк — права владения созданным сертификатом</translation>
    </message>
    <message>
        <source>belong to the Vortelne Wallet application.</source>
        <translation>принадлежат приложению Vorteline Wallet.</translation>
    </message>
    <message>
        <source>Node - the ownership rights of the created certificate</source>
        <translation>Нода — права владения созданным сертификатом</translation>
    </message>
    <message>
        <source>belong to node</source>
        <translation>принадлежат ноде</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Кошелёк</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Нода</translation>
    </message>
    <message>
        <source>Using the seed phrase</source>
        <translation>С помощью сид-фразы</translation>
    </message>
    <message>
        <source>Generation</source>
        <translation>Генерация</translation>
    </message>
    <message>
        <source>Generation with seed</source>
        <translation>Генерация с сид-фразой</translation>
    </message>
    <message>
        <source>Recovery method</source>
        <translation>Способ восстановления</translation>
    </message>
    <message>
        <source>24 words</source>
        <translation>24 слова</translation>
    </message>
    <message>
        <source>12 words</source>
        <translation>12 слов</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Необязательно</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>Восстановление</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>CreateFinishedItem</name>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
</context>
<context>
    <name>CreateOrder</name>
    <message>
        <source>Order not found</source>
        <translation>Ордер не найден</translation>
    </message>
    <message>
        <source>Order loaded</source>
        <translation>Ордер загружен</translation>
    </message>
    <message>
        <source>Maximum available: </source>
        <translation>Максимально доступно: </translation>
    </message>
    <message>
        <source>AoN policy: You must buy the entire order (</source>
        <translation>Политика AoN: необходимо купить ордер целиком (</translation>
    </message>
    <message>
        <source>Minimum required: </source>
        <translation>Минимально необходимо: </translation>
    </message>
    <message>
        <source>No wallet selected</source>
        <translation>Кошелёк не выбран</translation>
    </message>
    <message>
        <source>Select token pair</source>
        <translation>Выберите пару токенов</translation>
    </message>
    <message>
        <source>Node is not installed</source>
        <translation>Нода не установлена</translation>
    </message>
    <message>
        <source>Node services are disabled</source>
        <translation>Сервисы ноды отключены</translation>
    </message>
    <message>
        <source>Node is not connected</source>
        <translation>Нода не подключена</translation>
    </message>
    <message>
        <source>Network is offline</source>
        <translation>Сеть отключена</translation>
    </message>
    <message>
        <source>Network is syncing</source>
        <translation>Сеть синхронизируется</translation>
    </message>
    <message>
        <source>Enter pay amount</source>
        <translation>Введите сумму к оплате</translation>
    </message>
    <message>
        <source>Enter receive amount</source>
        <translation>Введите сумму к получению</translation>
    </message>
    <message>
        <source>Insufficient balance</source>
        <translation>Недостаточно средств</translation>
    </message>
    <message>
        <source>Insufficient %1 balance to pay commission</source>
        <translation>Недостаточно %1 на балансе для оплаты комиссии</translation>
    </message>
    <message>
        <source>Enter order hash</source>
        <translation>Введите хеш ордера</translation>
    </message>
    <message>
        <source>Load order first</source>
        <translation>Сначала загрузите ордер</translation>
    </message>
    <message>
        <source>Amount exceeds available in order</source>
        <translation>Количество превышает доступное в ордере</translation>
    </message>
    <message>
        <source>Min fill value cannot exceed receive amount</source>
        <translation>Мин. объём исполнения не может превышать сумму к получению</translation>
    </message>
    <message>
        <source>Percentage must be between 0 and 100</source>
        <translation>Процент должен быть от 0 до 100</translation>
    </message>
    <message>
        <source>Failed to get preliminary market execution data</source>
        <translation>Не удалось получить предварительные данные рыночного исполнения</translation>
    </message>
    <message>
        <source>Order removed</source>
        <translation>Ордер удалён</translation>
    </message>
    <message>
        <source>Order updated</source>
        <translation>Ордер обновлён</translation>
    </message>
    <message>
        <source>All orders cancelled</source>
        <translation>Все ордера отменены</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Купить</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>МАКС</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Рынок</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Лимит</translation>
    </message>
    <message>
        <source>By hash</source>
        <translation>По хешу</translation>
    </message>
    <message>
        <source>Type or paste order hash</source>
        <translation>Введите или вставьте хеш ордера</translation>
    </message>
    <message>
        <source>Find order</source>
        <translation>Найти ордер</translation>
    </message>
    <message>
        <source>Available to buy</source>
        <translation>Доступно для покупки</translation>
    </message>
    <message>
        <source>Fill policy</source>
        <translation>Политика исполнения</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Мин.</translation>
    </message>
    <message>
        <source>from origin</source>
        <translation>от исходного</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Любое</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Продать</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Баланс: </translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Курс</translation>
    </message>
    <message>
        <source>Price per %1</source>
        <translation>Цена за %1</translation>
    </message>
    <message>
        <source>Set to market</source>
        <translation>По рынку</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Расширенный</translation>
    </message>
    <message>
        <source>AON (All or Nothing)</source>
        <translation>AON («всё или ничего»)</translation>
    </message>
    <message>
        <source>Min Amount</source>
        <translation>Мин. количество</translation>
    </message>
    <message>
        <source>Min Percent</source>
        <translation>Мин. процент</translation>
    </message>
    <message>
        <source>Min % from Origin</source>
        <translation>Мин. % от исходного</translation>
    </message>
    <message>
        <source>Min Value</source>
        <translation>Мин. значение</translation>
    </message>
    <message>
        <source>Min %</source>
        <translation>Мин. %</translation>
    </message>
    <message>
        <source>Leftover</source>
        <translation>Остаток</translation>
    </message>
    <message>
        <source>Creates an order for the remaining amount if there are no suitable orders in the book during execution</source>
        <translation>Создаёт ордер на оставшееся количество, если при исполнении в стакане нет подходящих ордеров</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Rate cap</source>
        <translation>Предел курса</translation>
    </message>
    <message>
        <source>Limits order selection by rate, excluding any orders that exceed the specified value.</source>
        <translation>Ограничивает выбор ордеров по курсу, исключая ордера, превышающие указанное значение.</translation>
    </message>
    <message>
        <source>Max rate</source>
        <translation>Макс. курс</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Итого</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Создать ордер</translation>
    </message>
    <message>
        <source>Buy %1</source>
        <translation>Купить %1</translation>
    </message>
    <message>
        <source>Create new order</source>
        <translation>Создать новый ордер</translation>
    </message>
    <message>
        <source>Name of order</source>
        <translation>Название ордера</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Регион</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>часов</translation>
    </message>
    <message>
        <source>days</source>
        <translation>дней</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>секунд</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Цена</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>This is a preliminary estimate based on the last market trade. Click &quot;%1&quot; below to get detailed execution data.</source>
        <translation>Это предварительная оценка по последней рыночной сделке. Нажмите «%1» ниже, чтобы получить подробные данные об исполнении.</translation>
    </message>
    <message>
        <source>Insufficient %1 balance to pay service fee</source>
        <translation>Недостаточно %1 для оплаты сервисной комиссии</translation>
    </message>
    <message>
        <source>MIN</source>
        <translation>МИН</translation>
    </message>
    <message>
        <source>Expiration</source>
        <translation>Срок действия</translation>
    </message>
    <message>
        <source>GTC (Good Till Cancel)</source>
        <translation>GTC (до отмены)</translation>
    </message>
    <message>
        <source>Tokens amount</source>
        <translation>Сумма токенов</translation>
    </message>
    <message>
        <source>Network Fee</source>
        <translation>Комиссия сети</translation>
    </message>
    <message>
        <source>Service Fee</source>
        <translation>Сервисная комиссия</translation>
    </message>
    <message>
        <source>Validator Fee</source>
        <translation>Комиссия валидатора</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Сумма слишком велика</translation>
    </message>
</context>
<context>
    <name>CreateSharedFundsBottomScreen</name>
    <message>
        <source>New shared fund</source>
        <translation>Новый общий фонд</translation>
    </message>
</context>
<context>
    <name>DefaultSharedFundsRightPanel</name>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Create shared fund</source>
        <translation>Создать общий фонд</translation>
    </message>
</context>
<context>
    <name>DetailsSharedFundsBottomScreen</name>
    <message>
        <source>Shared funds details</source>
        <translation>Сведения об общем фонде</translation>
    </message>
</context>
<context>
    <name>DetailsSharedFundsRightPanel</name>
    <message>
        <source>Shared funds details</source>
        <translation>Сведения об общем фонде</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>DexConfirmPopup</name>
    <message>
        <source>Insufficient %1 balance to pay commission</source>
        <translation>Недостаточно %1 на балансе для оплаты комиссии</translation>
    </message>
    <message>
        <source>Cancel All
Queued!</source>
        <translation>Отмена всех
в очереди!</translation>
    </message>
    <message>
        <source>Migration
Queued!</source>
        <translation>Перенос
в очереди!</translation>
    </message>
    <message>
        <source>Migration
Completed!</source>
        <translation>Перенос
завершён!</translation>
    </message>
    <message>
        <source>Cancel
Queued!</source>
        <translation>Отмена
в очереди!</translation>
    </message>
    <message>
        <source>Limit order</source>
        <translation>Лимитный ордер</translation>
    </message>
    <message>
        <source>Order confirm</source>
        <translation>Подтверждение ордера</translation>
    </message>
    <message>
        <source>Buy by hash</source>
        <translation>Купить по хешу</translation>
    </message>
    <message>
        <source>Cancel order</source>
        <translation>Отменить ордер</translation>
    </message>
    <message>
        <source>Cancel legacy order</source>
        <translation>Отменить устаревший ордер</translation>
    </message>
    <message>
        <source>Cancel All Orders</source>
        <translation>Отменить все ордера</translation>
    </message>
    <message>
        <source>Migration</source>
        <translation>Перенос</translation>
    </message>
    <message>
        <source>Limit Order</source>
        <translation>Лимитный ордер</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Рынок</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Купить</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Продать</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Ордер</translation>
    </message>
    <message>
        <source>By Hash</source>
        <translation>По хешу</translation>
    </message>
    <message>
        <source>Orders to Cancel</source>
        <translation>Ордера к отмене</translation>
    </message>
    <message>
        <source>Migration Order</source>
        <translation>Перенос ордера</translation>
    </message>
    <message>
        <source>Order to Cancel</source>
        <translation>Ордер к отмене</translation>
    </message>
    <message>
        <source>Rate per %1</source>
        <translation>Курс за %1</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>Оплата</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Получить</translation>
    </message>
    <message>
        <source>Dry-run precheck</source>
        <translation>Пробный прогон</translation>
    </message>
    <message>
        <source>Orders: %1</source>
        <translation>Ордера: %1</translation>
    </message>
    <message>
        <source>Rate range</source>
        <translation>Диапазон курса</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Хеш</translation>
    </message>
    <message>
        <source>Fill Policy</source>
        <translation>Политика исполнения</translation>
    </message>
    <message>
        <source>All or Nothing</source>
        <translation>Всё или ничего</translation>
    </message>
    <message>
        <source>Min Amount: %1</source>
        <translation>Мин. количество: %1</translation>
    </message>
    <message>
        <source>Min Percent: %1%</source>
        <translation>Мин. процент: %1%</translation>
    </message>
    <message>
        <source>Min from Origin: %1%</source>
        <translation>Мин. от исходного: %1%</translation>
    </message>
    <message>
        <source>Leftover</source>
        <translation>Остаток</translation>
    </message>
    <message>
        <source>Max execution rate</source>
        <translation>Макс. курс исполнения</translation>
    </message>
    <message>
        <source>Availability</source>
        <translation>Доступность</translation>
    </message>
    <message>
        <source>Number of orders</source>
        <translation>Количество ордеров</translation>
    </message>
    <message numerus="yes">
        <source>%n orders</source>
        <translation>
            <numerusform>%n ордер</numerusform>
            <numerusform>%n ордера</numerusform>
            <numerusform>%n ордеров</numerusform>
        </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Пара</translation>
    </message>
    <message>
        <source>New Rate</source>
        <translation>Новый курс</translation>
    </message>
    <message>
        <source>Total fee</source>
        <translation>Общая комиссия</translation>
    </message>
    <message>
        <source>This action cannot be undone. The order will be permanently removed from the order book.</source>
        <translation>Это действие нельзя отменить. Ордер будет окончательно удалён из стакана.</translation>
    </message>
    <message>
        <source>This action cannot be undone. The legacy order will be permanently cancelled and your tokens will be returned.</source>
        <translation>Это действие нельзя отменить. Устаревший ордер будет окончательно отменён, а ваши токены возвращены.</translation>
    </message>
    <message>
        <source>This action cannot be undone. All orders will be permanently removed from the order book.</source>
        <translation>Это действие нельзя отменить. Все ордера будут окончательно удалены из стакана.</translation>
    </message>
    <message>
        <source>If matches exist your order will be instantly executed.
Your order will be migrated to the new DEX system. The order parameters will be preserved.</source>
        <translation>При наличии совпадений ордер будет исполнен немедленно.
Ваш ордер будет перенесён в новую систему DEX. Параметры ордера сохранятся.</translation>
    </message>
    <message>
        <source>Real execution values are calculated using current matching orders from dry-run</source>
        <translation>Фактические значения исполнения рассчитываются по текущим подходящим ордерам из пробного прогона</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>Отменить ордер</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>Отменить все</translation>
    </message>
    <message>
        <source>Migrate</source>
        <translation>Перенести</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Хеш скопирован</translation>
    </message>
    <message>
        <source>If there are no matching orders on the market, a new order will be created at the specified rate</source>
        <translation>Если на рынке нет подходящих ордеров, будет создан новый ордер по указанному курсу</translation>
    </message>
    <message>
        <source>Only orders with rate greater than or equal to this value will be used during execution</source>
        <translation>При исполнении будут использованы только ордера с курсом не ниже этого значения</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Network Fee</source>
        <translation>Комиссия сети</translation>
    </message>
    <message>
        <source>Service Fee</source>
        <translation>Сервисная комиссия</translation>
    </message>
    <message>
        <source>Validator Fee</source>
        <translation>Комиссия валидатора</translation>
    </message>
</context>
<context>
    <name>DexDonePopup</name>
    <message>
        <source>Order Created</source>
        <translation>Ордер создан</translation>
    </message>
    <message>
        <source>Trade Executed</source>
        <translation>Сделка исполнена</translation>
    </message>
    <message>
        <source>Order Cancelled</source>
        <translation>Ордер отменён</translation>
    </message>
    <message>
        <source>Orders Cancelled</source>
        <translation>Ордера отменены</translation>
    </message>
    <message>
        <source>Order Migrated</source>
        <translation>Ордер перенесён</translation>
    </message>
    <message>
        <source>Order Creation
Queued!</source>
        <translation>Создание ордера
в очереди!</translation>
    </message>
    <message>
        <source>Trade
Queued!</source>
        <translation>Сделка
в очереди!</translation>
    </message>
    <message>
        <source>Cancellation
Queued!</source>
        <translation>Отмена
в очереди!</translation>
    </message>
    <message>
        <source>Cancelled All
Queued!</source>
        <translation>Отмена всех
в очереди!</translation>
    </message>
    <message>
        <source>Migration
Queued!</source>
        <translation>Перенос
в очереди!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Успешно</translation>
    </message>
    <message>
        <source>Queued!</source>
        <translation>В очереди!</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>Успешно!</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>View trade history</source>
        <translation>История сделок</translation>
    </message>
    <message>
        <source>View orders</source>
        <translation>Просмотр ордеров</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Хеш скопирован</translation>
    </message>
</context>
<context>
    <name>DexGraph</name>
    <message>
        <source>Candles</source>
        <translation>Свечи</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Линия</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Снимок экрана</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Во весь экран</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Откр.</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Макс.</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Мин.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закр.</translation>
    </message>
    <message>
        <source>Save Chart Screenshot</source>
        <translation>Сохранить снимок графика</translation>
    </message>
    <message>
        <source>PNG Images (*.png)</source>
        <translation>Изображения PNG (*.png)</translation>
    </message>
    <message>
        <source>Screenshot saved</source>
        <translation>Снимок экрана сохранён</translation>
    </message>
    <message>
        <source>Failed to save screenshot</source>
        <translation>Не удалось сохранить снимок экрана</translation>
    </message>
</context>
<context>
    <name>DexLightweightChart</name>
    <message>
        <source>Chart WebView failed to load</source>
        <translation>Не удалось загрузить WebView графика</translation>
    </message>
    <message>
        <source>No data for view</source>
        <translation>Нет данных</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
</context>
<context>
    <name>DiagFormat</name>
    <message>
        <source>%1 d %2</source>
        <translation>%1 д %2</translation>
    </message>
</context>
<context>
    <name>DiagNodesBlock</name>
    <message>
        <source>Search node by mac address</source>
        <translation>Поиск ноды по MAC-адресу</translation>
    </message>
</context>
<context>
    <name>ExchangeBuySellPanel</name>
    <message>
        <source>Error. Enter the amount and the price as numbers</source>
        <translation>Ошибка. Введите количество и цену числами</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Баланс:</translation>
    </message>
    <message>
        <source>Buy %1</source>
        <translation>Купить %1</translation>
    </message>
    <message>
        <source>Sell %1</source>
        <translation>Продать %1</translation>
    </message>
</context>
<context>
    <name>ExchangeChartPanel</name>
    <message>
        <source>Regular mode</source>
        <translation>Обычный режим</translation>
    </message>
    <message>
        <source>Advanced mode</source>
        <translation>Расширенный режим</translation>
    </message>
    <message>
        <source>Preparing data...</source>
        <translation>Подготовка данных...</translation>
    </message>
    <message>
        <source>24h High</source>
        <translation>Макс. за 24 ч</translation>
    </message>
    <message>
        <source>24h Low</source>
        <translation>Мин. за 24 ч</translation>
    </message>
    <message>
        <source>Open: </source>
        <translation>Открытие: </translation>
    </message>
    <message>
        <source>High: </source>
        <translation>Макс.: </translation>
    </message>
    <message>
        <source>Low: </source>
        <translation>Мин.: </translation>
    </message>
    <message>
        <source>Close: </source>
        <translation>Закрытие: </translation>
    </message>
    <message>
        <source>Change: </source>
        <translation>Изменение: </translation>
    </message>
</context>
<context>
    <name>ExchangeCreateOrder</name>
    <message>
        <source>Error. Enter the amount and the price as numbers</source>
        <translation>Ошибка. Введите количество и цену числами</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Создать ордер</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Баланс:</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Купить</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Продать</translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>Продать </translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>Купить </translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Лимит</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Рынок</translation>
    </message>
    <message>
        <source>Stop limit</source>
        <translation>Стоп-лимит</translation>
    </message>
</context>
<context>
    <name>ExchangeHome</name>
    <message>
        <source>Create order</source>
        <translation>Создать ордер</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Мои ордера</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Ордера</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderBook</name>
    <message>
        <source>Orders</source>
        <translation>Ордера</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Цена</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Итого</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderFields</name>
    <message>
        <source>Price</source>
        <translation>Цена</translation>
    </message>
    <message>
        <source>Not</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 день</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 дня</translation>
    </message>
    <message>
        <source>3 days</source>
        <translation>3 дня</translation>
    </message>
    <message>
        <source>Expires in</source>
        <translation>Истекает через</translation>
    </message>
    <message>
        <source>Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.</source>
        <translation>Внимание! Чтобы вывести из стейкинга, на кошельке, с которого выполнен стейкинг, должна быть точно такая же сумма zorb.</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Продать</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Купить</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Amount of %1 for sale</source>
        <translation>Количество %1 на продажу</translation>
    </message>
    <message>
        <source>Amount of %1 to receive</source>
        <translation>Количество %1 к получению</translation>
    </message>
    <message>
        <source>Total %1 to receive</source>
        <translation>Итого %1 к получению</translation>
    </message>
    <message>
        <source>Total %1 for sale</source>
        <translation>Итого %1 на продажу</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Сумма слишком велика</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderResult</name>
    <message>
        <source>Order creation
error!</source>
        <translation>Ошибка
создания ордера!</translation>
    </message>
    <message>
        <source>Placed to queue</source>
        <translation>Поставлено в очередь</translation>
    </message>
    <message>
        <source>Order created
successfully!</source>
        <translation>Ордер успешно
создан!</translation>
    </message>
    <message>
        <source>Click on «Orders» to view
the status of your order</source>
        <translation>Нажмите «Ордера», чтобы увидеть
статус вашего ордера</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
</context>
<context>
    <name>ExchangeOrders</name>
    <message>
        <source>Orders</source>
        <translation>Ордера</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Мои ордера</translation>
    </message>
    <message>
        <source>Order history</source>
        <translation>История ордеров</translation>
    </message>
    <message>
        <source>Placed to queue</source>
        <translation>Поставлено в очередь</translation>
    </message>
    <message>
        <source>Order removed</source>
        <translation>Ордер удалён</translation>
    </message>
    <message>
        <source>Error order remove</source>
        <translation>Ошибка удаления ордера</translation>
    </message>
    <message>
        <source>Last update</source>
        <translation>Обновлено</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Пара</translation>
    </message>
    <message>
        <source>Amount (</source>
        <translation>Количество (</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Цена</translation>
    </message>
    <message>
        <source>You pay</source>
        <translation>Вы платите</translation>
    </message>
    <message>
        <source>Your receive</source>
        <translation>Вы получаете</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>Order rate</source>
        <translation>Курс ордера</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Создан</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Исполнено</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Сторона</translation>
    </message>
    <message>
        <source>network</source>
        <translation>сеть</translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>Купить </translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>Продать </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Купить</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Продать</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Обе</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>1 Day</source>
        <translation>1 день</translation>
    </message>
    <message>
        <source>1 Week</source>
        <translation>1 неделя</translation>
    </message>
    <message>
        <source>1 Month</source>
        <translation>1 месяц</translation>
    </message>
    <message>
        <source>3 Month</source>
        <translation>3 месяца</translation>
    </message>
    <message>
        <source>6 Month</source>
        <translation>6 месяцев</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Всё время</translation>
    </message>
    <message>
        <source>Order details</source>
        <translation>Сведения об ордере</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Order Hash</source>
        <translation>Хеш ордера</translation>
    </message>
    <message>
        <source>Sell Token</source>
        <translation>Токен продажи</translation>
    </message>
    <message>
        <source>Buy Token</source>
        <translation>Токен покупки</translation>
    </message>
    <message>
        <source>Created Unix Time</source>
        <translation>Создан (Unix-время)</translation>
    </message>
</context>
<context>
    <name>ExchangePairSelector</name>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Пара</translation>
    </message>
</context>
<context>
    <name>ExchangeSwapForm</name>
    <message>
        <source>Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.</source>
        <translation>Внимание! Чтобы вывести из стейкинга, на кошельке, с которого выполнен стейкинг, должна быть точно такая же сумма zorb.</translation>
    </message>
    <message>
        <source>There are not enough tokens available. Not enough to pay the network usage fee. 
%1
%2</source>
        <translation>Недостаточно доступных токенов. Не хватает на оплату комиссии сети. 
%1
%2</translation>
    </message>
    <message>
        <source>Fee = %1</source>
        <translation>Комиссия = %1</translation>
    </message>
    <message>
        <source>Current value = %1</source>
        <translation>Текущее значение = %1</translation>
    </message>
    <message>
        <source>There are not enough tokens available. Not enough to pay the fee. 
%1
%2</source>
        <translation>Недостаточно доступных токенов. Не хватает на оплату комиссии. 
%1
%2</translation>
    </message>
    <message>
        <source>There are not enough tokens available, taking into account all commissions. 
%1
%2</source>
        <translation>Недостаточно доступных токенов с учётом всех комиссий. 
%1
%2</translation>
    </message>
    <message>
        <source>Necessary = %1</source>
        <translation>Необходимо = %1</translation>
    </message>
    <message>
        <source>Available = %1</source>
        <translation>Доступно = %1</translation>
    </message>
    <message>
        <source>Error. Enter the amount and the rate as numbers</source>
        <translation>Ошибка. Введите количество и курс числами</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Лимит</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Рынок</translation>
    </message>
    <message>
        <source>You pay</source>
        <translation>Вы платите</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Баланс:</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>МАКС</translation>
    </message>
    <message>
        <source>You receive</source>
        <translation>Вы получаете</translation>
    </message>
    <message>
        <source>Set to market</source>
        <translation>По рынку</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Создать ордер</translation>
    </message>
    <message>
        <source>Limit price is %1% higher than the market. You will be selling your %2 exceedingly cheap</source>
        <translation>Лимитная цена на %1% выше рынка. Вы продадите свои %2 чрезмерно дёшево</translation>
    </message>
    <message>
        <source>Limit price is %1% lower than the market. You will be selling your %2 exceedingly expensive</source>
        <translation>Лимитная цена на %1% ниже рынка. Вы продадите свои %2 чрезмерно дорого</translation>
    </message>
    <message>
        <source>Pay %1 at rate</source>
        <translation>Оплата %1 по курсу</translation>
    </message>
</context>
<context>
    <name>ExchangeTokenList</name>
    <message>
        <source>Select a token</source>
        <translation>Выберите токен</translation>
    </message>
    <message>
        <source>Search by name</source>
        <translation>Поиск по названию</translation>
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
        <translation>Кошелёк: </translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Кошельки</translation>
    </message>
    <message>
        <source>Token: </source>
        <translation>Токен: </translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Token balance: </source>
        <translation>Баланс токена: </translation>
    </message>
</context>
<context>
    <name>ExpandableFeeWidget</name>
    <message>
        <source>Low</source>
        <translation>Низкая</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычная</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Высокая</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Комиссия</translation>
    </message>
</context>
<context>
    <name>FailureWords</name>
    <message>
        <source>Nothing was sent: the wallet does not hold enough for the amount and its fees. Lower the amount or add funds, then try again.</source>
        <translation>Ничего не отправлено: в кошельке недостаточно средств на сумму и комиссии. Уменьшите сумму или пополните кошелёк и попробуйте снова.</translation>
    </message>
    <message>
        <source>Nothing was sent: the certificate to sign with could not be read. Check it under Certificates, then try again.</source>
        <translation>Ничего не отправлено: не удалось прочитать сертификат для подписи. Проверьте его в разделе «Сертификаты» и попробуйте снова.</translation>
    </message>
    <message>
        <source>The node did not answer in time: the operation may not have gone out. Look at Last actions before you try again.</source>
        <translation>Нода не ответила вовремя: операция могла не уйти. Загляните в «Последние действия», прежде чем пробовать снова.</translation>
    </message>
    <message>
        <source>The operation did not go out and nothing was sent. Try again; if it fails again, the log says more.</source>
        <translation>Операция не выполнена, ничего не отправлено. Попробуйте снова; если не получится, подробности — в журнале.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node refused the operation (&quot;%1&quot;). Check what you entered and try again.</source>
        <translation>Ничего не отправлено: нода отклонила операцию («%1»). Проверьте введённые данные и попробуйте снова.</translation>
    </message>
    <message>
        <source>Nothing was sent: the site&apos;s session ended before the transfer went out.</source>
        <translation>Ничего не отправлено: сеанс сайта завершился до того, как перевод был отправлен.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet could not read the node&apos;s network fee address. Check that the node&apos;s network is set up, then try again.</source>
        <translation>Ничего не отправлено: кошелёк не смог прочитать адрес сетевой комиссии ноды. Проверьте, что сеть ноды настроена, и попробуйте снова.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet could not read the node&apos;s network fee. Check that the node&apos;s network is set up, then try again.</source>
        <translation>Ничего не отправлено: кошелёк не смог прочитать сетевую комиссию ноды. Проверьте, что сеть ноды настроена, и попробуйте снова.</translation>
    </message>
    <message>
        <source>The node had a fault of its own (HTTP %1) and did not take the operation; nothing you entered is wrong. Try again in a few minutes; if it goes on, the node&apos;s operator has to look at it.</source>
        <translation>Сбой на стороне ноды (HTTP %1): операция не принята; введённые вами данные верны. Повторите через несколько минут; если ошибка не пройдёт, её должен устранить оператор ноды.</translation>
    </message>
    <message>
        <source>The node lists this transfer neither in its mempool nor in its ledger: it may not have been sent. Check the node, then send it again if it is not in the history.</source>
        <translation>Нода не видит этот перевод ни в мемпуле, ни в реестре: возможно, он не был отправлен. Проверьте ноду и, если перевода нет в истории, отправьте его снова.</translation>
    </message>
    <message>
        <source>Nothing was sent: the disk that holds the wallet&apos;s data (%1) is full. Free some space on it, then send again.</source>
        <translation>Ничего не отправлено: диск с данными кошелька (%1) заполнен. Освободите на нём место и отправьте снова.</translation>
    </message>
    <message>
        <source>Nothing was sent: the disk that holds the wallet&apos;s data is full. Free some space on it, then send again.</source>
        <translation>Ничего не отправлено: диск с данными кошелька заполнен. Освободите на нём место и отправьте снова.</translation>
    </message>
    <message>
        <source>Nothing was sent: the folder that holds the wallet&apos;s data (%1) cannot be written to. Check its permissions or free the disk, then send again.</source>
        <translation>Ничего не отправлено: в папку с данными кошелька (%1) нельзя записать. Проверьте её права или освободите диск и отправьте снова.</translation>
    </message>
    <message>
        <source>Nothing was sent: the folder that holds the wallet&apos;s data cannot be written to. Check its permissions or free the disk, then send again.</source>
        <translation>Ничего не отправлено: в папку с данными кошелька нельзя записать. Проверьте её права или освободите диск и отправьте снова.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node does not offer this operation (&quot;%1&quot;); nothing you entered is wrong. Check that the node is set up for it (its version and networks), then try again.</source>
        <translation>Ничего не отправлено: нода не предлагает эту операцию («%1»); всё, что вы ввели, верно. Проверьте, что нода для неё настроена (её версия и сети), и попробуйте снова.</translation>
    </message>
    <message>
        <source>Nothing was sent: the node&apos;s network fee changed to %1 after you approved. Send again to see the new fee and approve it.</source>
        <translation>Ничего не отправлено: сетевая комиссия ноды изменилась на %1 после вашего подтверждения. Отправьте снова, чтобы увидеть новую комиссию и подтвердить её.</translation>
    </message>
    <message>
        <source>Nothing was sent: the recipient&apos;s address is of another network than the tokens. Check the address and the network, then try again.</source>
        <translation>Ничего не отправлено: адрес получателя относится к другой сети, чем токены. Проверьте адрес и сеть, затем попробуйте снова.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet is locked, so its key could not sign. Unlock the wallet with its password, then send again.</source>
        <translation>Ничего не отправлено: кошелёк заблокирован, и его ключ не смог подписать. Разблокируйте кошелёк паролем, затем отправьте снова.</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet stopped the operation before it reached the node (&quot;%1&quot;). Check what you entered and try again.</source>
        <translation>Ничего не отправлено: кошелёк остановил операцию до того, как она дошла до ноды («%1»). Проверьте введённые данные и попробуйте снова.</translation>
    </message>
</context>
<context>
    <name>IUIFormatter</name>
    <message>
        <source>Requested by:</source>
        <translation>Запрашивает:</translation>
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
        <translation>DEX (старый)</translation>
    </message>
    <message>
        <source>Validator&apos;s fee</source>
        <translation>Комиссия валидатора</translation>
    </message>
</context>
<context>
    <name>MasterNodeTexts</name>
    <message>
        <source>Certificate verification</source>
        <translation>Проверка сертификата</translation>
    </message>
    <message>
        <source>Creating and verification a certificate</source>
        <translation>Создание и проверка сертификата</translation>
    </message>
    <message>
        <source>Configuring the node</source>
        <translation>Настройка ноды</translation>
    </message>
    <message>
        <source>Rebooting the node</source>
        <translation>Перезапуск ноды</translation>
    </message>
    <message>
        <source>Publishing your node</source>
        <translation>Публикация вашей ноды</translation>
    </message>
    <message>
        <source>Locking tokens</source>
        <translation>Блокировка токенов</translation>
    </message>
    <message>
        <source>Requesting to become a master node</source>
        <translation>Запрос на статус мастер-ноды</translation>
    </message>
    <message>
        <source>Creating an order for the validator fee</source>
        <translation>Создание ордера на комиссию валидатора</translation>
    </message>
    <message>
        <source>Deleting an order</source>
        <translation>Удаление ордера</translation>
    </message>
    <message>
        <source>Returning the configuration settings</source>
        <translation>Возврат параметров конфигурации</translation>
    </message>
    <message>
        <source>Return of m-tokens</source>
        <translation>Возврат m-токенов</translation>
    </message>
    <message>
        <source>Deleting a node</source>
        <translation>Удаление ноды</translation>
    </message>
    <message>
        <source>Stopping the node</source>
        <translation>Остановка ноды</translation>
    </message>
    <message>
        <source>Launching the node</source>
        <translation>Запуск ноды</translation>
    </message>
    <message>
        <source>There is no certificate name or signature.</source>
        <translation>Отсутствует имя или подпись сертификата.</translation>
    </message>
    <message>
        <source>An empty value was specified for freezing m-tokens.</source>
        <translation>Указано пустое значение для заморозки m-токенов.</translation>
    </message>
    <message>
        <source>Other problems. Contact customer support.</source>
        <translation>Другие проблемы. Обратитесь в службу поддержки.</translation>
    </message>
    <message>
        <source>No stake delegate hash found in the mempool.</source>
        <translation>Хеш делегирования стейка не найден в мемпуле.</translation>
    </message>
    <message>
        <source>No stake delegate hash found in the queue.</source>
        <translation>Хеш делегирования стейка не найден в очереди.</translation>
    </message>
    <message>
        <source>There are node configuration problems.</source>
        <translation>Есть проблемы с конфигурацией ноды.</translation>
    </message>
    <message>
        <source>The transaction may have failed.</source>
        <translation>Возможно, транзакция не выполнена.</translation>
    </message>
    <message>
        <source>The value of the desired commission was not found.</source>
        <translation>Значение требуемой комиссии не найдено.</translation>
    </message>
    <message>
        <source>The transaction was not created.</source>
        <translation>Транзакция не создана.</translation>
    </message>
    <message>
        <source>There was a problem with the detention of tokens, we need to make another attempt.</source>
        <translation>Проблема с удержанием токенов, требуется повторная попытка.</translation>
    </message>
    <message>
        <source>The commission payment order has not been created.</source>
        <translation>Ордер на оплату комиссии не создан.</translation>
    </message>
    <message>
        <source>Couldn&apos;t create a certificate.</source>
        <translation>Не удалось создать сертификат.</translation>
    </message>
    <message>
        <source>The public key of the certificate was not found.</source>
        <translation>Открытый ключ сертификата не найден.</translation>
    </message>
    <message>
        <source>Couldn&apos;t copy the file.</source>
        <translation>Не удалось скопировать файл.</translation>
    </message>
    <message>
        <source>Other problems.</source>
        <translation>Другие проблемы.</translation>
    </message>
    <message>
        <source>The list of nodes has not been received.</source>
        <translation>Список нод не получен.</translation>
    </message>
    <message>
        <source>I couldn&apos;t add a node.</source>
        <translation>Не удалось добавить ноду.</translation>
    </message>
    <message>
        <source>There was a problem with the return of tokens.</source>
        <translation>Проблема с возвратом токенов.</translation>
    </message>
    <message>
        <source>No stake invalidate hash found in the mempool.</source>
        <translation>Хеш аннулирования стейка не найден в мемпуле.</translation>
    </message>
    <message>
        <source>Problems with stopping the node.</source>
        <translation>Проблемы с остановкой ноды.</translation>
    </message>
    <message>
        <source>There is a problem with launching the node. You may not have confirmed the launch.</source>
        <translation>Проблема с запуском ноды. Возможно, вы не подтвердили запуск.</translation>
    </message>
    <message>
        <source>The previous master node has not been registered yet.</source>
        <translation>Предыдущая мастер-нода ещё не зарегистрирована.</translation>
    </message>
    <message>
        <source>The certificate name is not specified correctly</source>
        <translation>Имя сертификата указано неверно</translation>
    </message>
    <message>
        <source>There is no path to the certificate.</source>
        <translation>Не указан путь к сертификату.</translation>
    </message>
    <message>
        <source>The wallet name is not specified.</source>
        <translation>Имя кошелька не указано.</translation>
    </message>
    <message>
        <source>This wallet name was not found in the list of wallets.</source>
        <translation>Кошелёк с таким именем не найден в списке кошельков.</translation>
    </message>
    <message>
        <source>You need to unlock your wallet.</source>
        <translation>Необходимо разблокировать кошелёк.</translation>
    </message>
    <message>
        <source>The wallet must belong to the node.</source>
        <translation>Кошелёк должен принадлежать ноде.</translation>
    </message>
    <message>
        <source>At least 100000 $%1 ready for staking or at least 100 %2 (received for prior stakes in total of at least 100000 $%1)</source>
        <translation>Не менее 100000 $%1, готовых к стейкингу, или не менее 100 %2 (полученных за предыдущие стейки на общую сумму не менее 100000 $%1)</translation>
    </message>
    <message>
        <source>At least 10000 $%1 ready for staking or at least 10 %2 (received for prior stakes in total of at least 10000 $%1)</source>
        <translation>Не менее 10000 $%1, готовых к стейкингу, или не менее 10 %2 (полученных за предыдущие стейки на общую сумму не менее 10000 $%1)</translation>
    </message>
    <message>
        <source>The specified value is less than the minimum required.</source>
        <translation>Указанное значение меньше минимально необходимого.</translation>
    </message>
    <message>
        <source>The balance is less than the stake you entered.</source>
        <translation>Баланс меньше введённой суммы стейка.</translation>
    </message>
    <message>
        <source>Your node is not in the network&apos;s node list yet. Retry in a few minutes, or cancel the registration.</source>
        <translation>Вашей ноды пока нет в списке нод сети. Повторите через несколько минут или отмените регистрацию.</translation>
    </message>
    <message>
        <source>The wallet could not read the node&apos;s state.</source>
        <translation>Кошельку не удалось прочитать состояние ноды.</translation>
    </message>
    <message>
        <source>The node&apos;s configuration could not be written.</source>
        <translation>Не удалось записать конфигурацию ноды.</translation>
    </message>
    <message>
        <source>The stake amount cannot be read.</source>
        <translation>Не удаётся прочитать сумму стейка.</translation>
    </message>
    <message>
        <source>The stake to return was not found in the registration.</source>
        <translation>Стейк для возврата не найден в регистрации.</translation>
    </message>
    <message>
        <source>The stake transaction was not confirmed in time. Retry to keep following it.</source>
        <translation>Транзакция стейка не подтвердилась вовремя. Повторите, чтобы продолжить следить за ней.</translation>
    </message>
    <message>
        <source>The node&apos;s configuration can only be changed for the node on this computer, in local node mode.</source>
        <translation>Конфигурацию можно изменить только у ноды на этом компьютере в локальном режиме.</translation>
    </message>
    <message>
        <source>The node did not answer in time.</source>
        <translation>Нода не ответила вовремя.</translation>
    </message>
    <message>
        <source>The network has not accepted your node as a master node yet. Retry to keep waiting, or cancel the registration.</source>
        <translation>Сеть пока не приняла вашу ноду как мастер-ноду. Повторите, чтобы ждать дальше, или отмените регистрацию.</translation>
    </message>
    <message>
        <source>The node&apos;s record could not be removed from the network&apos;s node list.</source>
        <translation>Не удалось удалить запись ноды из списка нод сети.</translation>
    </message>
    <message>
        <source>The stake transaction was rejected.</source>
        <translation>Транзакция стейка отклонена.</translation>
    </message>
</context>
<context>
    <name>NetworkWords</name>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>Offline — not connected to the network</source>
        <translation>Не в сети — нет подключения к сети</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Запускается</translation>
    </message>
    <message>
        <source>Preparing to connect</source>
        <translation>Подготовка к подключению</translation>
    </message>
    <message>
        <source>Connecting to other nodes</source>
        <translation>Подключение к другим нодам</translation>
    </message>
    <message>
        <source>Connected to other nodes</source>
        <translation>Подключено к другим нодам</translation>
    </message>
    <message>
        <source>Asking for a network address</source>
        <translation>Запрос сетевого адреса</translation>
    </message>
    <message>
        <source>Catching up with the network</source>
        <translation>Догоняет сеть</translation>
    </message>
    <message>
        <source>Not known: the node did not say</source>
        <translation>Неизвестно: нода не сообщила</translation>
    </message>
    <message>
        <source>Not known (the node says &quot;%1&quot;)</source>
        <translation>Неизвестно (нода сообщает «%1»)</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>Go online</source>
        <translation>Подключить к сети</translation>
    </message>
    <message>
        <source>Go offline</source>
        <translation>Отключить от сети</translation>
    </message>
</context>
<context>
    <name>NewSharedFundsRightPanel</name>
    <message>
        <source>New shared funds</source>
        <translation>Новые общие фонды</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>OrderBook</name>
    <message>
        <source>Order book</source>
        <translation>Стакан</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Bids</source>
        <translation>Покупки</translation>
    </message>
    <message>
        <source>Asks</source>
        <translation>Продажи</translation>
    </message>
    <message>
        <source>Buy %1%</source>
        <translation>Покупка %1%</translation>
    </message>
    <message>
        <source>Sell %1%</source>
        <translation>Продажа %1%</translation>
    </message>
    <message>
        <source>Price(%1)</source>
        <translation>Цена(%1)</translation>
    </message>
    <message>
        <source>Amount(%1)</source>
        <translation>Количество(%1)</translation>
    </message>
    <message>
        <source>Total(%1)</source>
        <translation>Итого(%1)</translation>
    </message>
    <message>
        <source>No orders available</source>
        <translation>Нет ордеров</translation>
    </message>
</context>
<context>
    <name>OrderDetailsPopup</name>
    <message>
        <source>Order Created</source>
        <translation>Ордер создан</translation>
    </message>
    <message>
        <source>Order Closed</source>
        <translation>Ордер закрыт</translation>
    </message>
    <message>
        <source>Order Updated</source>
        <translation>Ордер обновлён</translation>
    </message>
    <message>
        <source>Market Fill</source>
        <translation>Рыночное исполнение</translation>
    </message>
    <message>
        <source>Partial Fill</source>
        <translation>Частичное исполнение</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Хеш скопирован</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Купить</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Продать</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Хеш</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>В очереди</translation>
    </message>
    <message>
        <source>Initial Amount</source>
        <translation>Начальное количество</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Получить</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Осталось</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Курс</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Исполнено</translation>
    </message>
    <message>
        <source>Remaining: %1 %2</source>
        <translation>Осталось: %1 %2</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Отменён</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыт</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Завершён</translation>
    </message>
    <message>
        <source>No transactions found</source>
        <translation>Транзакции не найдены</translation>
    </message>
    <message>
        <source>Final Amount</source>
        <translation>Итоговое количество</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
</context>
<context>
    <name>OrderForm</name>
    <message>
        <source>Please select network.</source>
        <translation>Выберите сеть.</translation>
    </message>
    <message>
        <source>Please input price.</source>
        <translation>Введите цену.</translation>
    </message>
    <message>
        <source>Please input amount units.</source>
        <translation>Введите единицы количества.</translation>
    </message>
    <message>
        <source>Please input node address in selected network: </source>
        <translation>Введите адрес ноды в выбранной сети: </translation>
    </message>
    <message>
        <source>Please select certifiacte.</source>
        <translation>Выберите сертификат.</translation>
    </message>
    <message>
        <source>Please input region.</source>
        <translation>Введите регион.</translation>
    </message>
    <message>
        <source>Please select continent.</source>
        <translation>Выберите континент.</translation>
    </message>
    <message>
        <source>Please input fee value.</source>
        <translation>Введите размер комиссии.</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Направление</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Цена</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Локация</translation>
    </message>
    <message>
        <source>Node address</source>
        <translation>Адрес ноды</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Пара</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Исполнено</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Курс</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Создан</translation>
    </message>
    <message>
        <source>Order Type</source>
        <translation>Тип ордера</translation>
    </message>
    <message>
        <source>Date copied</source>
        <translation>Дата скопирована</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Хеш</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Хеш скопирован</translation>
    </message>
    <message>
        <source>Amount copied</source>
        <translation>Кол-во скопировано</translation>
    </message>
    <message>
        <source>Buy Token</source>
        <translation>Токен покупки</translation>
    </message>
    <message>
        <source>Sell Token</source>
        <translation>Токен продажи</translation>
    </message>
    <message>
        <source>Rate copied</source>
        <translation>Курс скопирован</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Единицы</translation>
    </message>
    <message>
        <source>Price copied</source>
        <translation>Цена скопирована</translation>
    </message>
    <message>
        <source>Price Token</source>
        <translation>Токен цены</translation>
    </message>
    <message>
        <source>Price Unit</source>
        <translation>Единица цены</translation>
    </message>
    <message>
        <source>Node Location</source>
        <translation>Локация ноды</translation>
    </message>
    <message>
        <source>Location copied</source>
        <translation>Локация скопирована</translation>
    </message>
    <message>
        <source>Node Address</source>
        <translation>Адрес ноды</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
</context>
<context>
    <name>OrdersTabs</name>
    <message>
        <source>No orders</source>
        <translation>Нет ордеров</translation>
    </message>
    <message>
        <source>No trades</source>
        <translation>Нет сделок</translation>
    </message>
    <message>
        <source>No active orders</source>
        <translation>Нет активных ордеров</translation>
    </message>
    <message>
        <source>No order history</source>
        <translation>Нет истории ордеров</translation>
    </message>
    <message>
        <source>No migration orders</source>
        <translation>Нет ордеров для переноса</translation>
    </message>
    <message>
        <source>Min </source>
        <translation>Мин. </translation>
    </message>
    <message>
        <source>% from origin</source>
        <translation>% от исходного</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Мин.</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Любое</translation>
    </message>
    <message>
        <source>Creating</source>
        <translation>Создание</translation>
    </message>
    <message>
        <source>Removing</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Migrating</source>
        <translation>Перенос</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Ожидание</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Хеш скопирован</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Завершён</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Отменён</translation>
    </message>
    <message>
        <source>Partial</source>
        <translation>Частично</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Активные</translation>
    </message>
    <message>
        <source>All orders</source>
        <translation>Все ордера</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>Мои ордера</translation>
    </message>
    <message>
        <source>Trade history</source>
        <translation>История сделок</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Купить</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Продать</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Обе</translation>
    </message>
    <message>
        <source>Cancel all orders</source>
        <translation>Отменить все ордера</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
    <message>
        <source>Migration</source>
        <translation>Перенос</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Пара</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>Оплата</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Доступно</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Получить</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Курс</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>in queue</source>
        <translation>в очереди</translation>
    </message>
    <message>
        <source>in mempool</source>
        <translation>в мемпуле</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>В очереди</translation>
    </message>
    <message>
        <source>Mempool</source>
        <translation>Мемпул</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>Покупка</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>This is my order</source>
        <translation>Это мой ордер</translation>
    </message>
    <message>
        <source>Operation performed on another device. Insufficient data.</source>
        <translation>Операция выполнена на другом устройстве. Недостаточно данных.</translation>
    </message>
    <message>
        <source>Migrate</source>
        <translation>Перенести</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыт</translation>
    </message>
    <message>
        <source>Fill policy</source>
        <translation>Политика исполнения</translation>
    </message>
    <message>
        <source>VLScan</source>
        <translation>VLScan</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
</context>
<context>
    <name>PendingWindrawalsSharedFundsRightPanel</name>
    <message>
        <source>Pending withdrawals</source>
        <translation>Ожидающие выводы</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>PendingWithdrawalsSharedFundsBottomScreen</name>
    <message>
        <source>Pending Withdrawals</source>
        <translation>Ожидающие выводы</translation>
    </message>
</context>
<context>
    <name>PopupBatchTransaction</name>
    <message>
        <source>Invalid recipient address</source>
        <translation>Неверный адрес получателя</translation>
    </message>
    <message>
        <source>Enter an amount greater than zero</source>
        <translation>Введите сумму больше нуля</translation>
    </message>
    <message>
        <source>Not enough funds to pay the fee</source>
        <translation>Недостаточно средств для оплаты комиссии</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Комиссия не найдена</translation>
    </message>
    <message>
        <source>No funds of this token</source>
        <translation>Нет средств в этом токене</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Balance: %1 %2</source>
        <translation>Баланс: %1 %2</translation>
    </message>
    <message>
        <source>Recipient address</source>
        <translation>Адрес получателя</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>Add recipient</source>
        <translation>Добавить получателя</translation>
    </message>
    <message>
        <source>Network fee: </source>
        <translation>Комиссия сети: </translation>
    </message>
    <message>
        <source>Validator fee: </source>
        <translation>Комиссия валидатора: </translation>
    </message>
    <message>
        <source>Transfer queued</source>
        <translation>Перевод в очереди</translation>
    </message>
    <message>
        <source>Transfer sent</source>
        <translation>Перевод отправлен</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Токен</translation>
    </message>
    <message>
        <source>Recipient %1</source>
        <translation>Получатель %1</translation>
    </message>
    <message>
        <source>Remove recipient %1</source>
        <translation>Удалить получателя %1</translation>
    </message>
    <message>
        <source>The amounts add up to more than any balance can hold.</source>
        <translation>Сумма переводов больше, чем может вместить любой баланс.</translation>
    </message>
    <message>
        <source>Not enough %1 to pay the fee: the fee is %2 %1, the balance is %3 %1.</source>
        <translation>Недостаточно %1 для оплаты комиссии: комиссия %2 %1, баланс %3 %1.</translation>
    </message>
    <message>
        <source>Not enough %1: the transfer and its fee need %2 %1, the balance is %3 %1.</source>
        <translation>Недостаточно %1: для перевода с комиссией нужно %2 %1, баланс %3 %1.</translation>
    </message>
    <message>
        <source>Not enough %1: the transfer needs %2 %1, the balance is %3 %1.</source>
        <translation>Недостаточно %1: для перевода нужно %2 %1, баланс %3 %1.</translation>
    </message>
    <message>
        <source>The wallet holds no tokens on %1: choose another network, or receive tokens on this one first.</source>
        <translation>В кошельке нет токенов в сети %1: выберите другую сеть или сначала получите токены в этой.</translation>
    </message>
    <message>
        <source>This address is of %1, not %2</source>
        <translation>Этот адрес относится к сети %1, а не %2</translation>
    </message>
</context>
<context>
    <name>PopupInfoPanel</name>
    <message>
        <source>System information</source>
        <translation>Сведения о системе</translation>
    </message>
    <message>
        <source>MAC address: </source>
        <translation>MAC-адрес: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>Загрузка ЦП: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Использование памяти: </translation>
    </message>
    <message>
        <source>System uptime: </source>
        <translation>Время работы системы: </translation>
    </message>
    <message>
        <source>Wallet uptime: </source>
        <translation>Время работы кошелька: </translation>
    </message>
    <message>
        <source>Memory: </source>
        <translation>Память: </translation>
    </message>
    <message>
        <source>Memory free: </source>
        <translation>Свободно памяти: </translation>
    </message>
    <message>
        <source>Node version: </source>
        <translation>Версия ноды: </translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Время работы ноды: </translation>
    </message>
    <message>
        <source>Node status: </source>
        <translation>Статус ноды: </translation>
    </message>
    <message>
        <source>Node RSS: </source>
        <translation>RSS ноды: </translation>
    </message>
    <message>
        <source>Log size: </source>
        <translation>Размер лога: </translation>
    </message>
    <message>
        <source>DB size: </source>
        <translation>Размер БД: </translation>
    </message>
    <message>
        <source>Chain size: </source>
        <translation>Размер цепочки: </translation>
    </message>
</context>
<context>
    <name>PopupRefillSharedFundsTransaction</name>
    <message>
        <source>Refill shared funds</source>
        <translation>Пополнить общий фонд</translation>
    </message>
</context>
<context>
    <name>PopupWithdrawalSharedFundsTransaction</name>
    <message>
        <source>Request withdrawal</source>
        <translation>Запросить вывод</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; is already running.</source>
        <translation>Приложение «%1» уже запущено.</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: %2.</source>
        <translation>Приложение «%1» не может запуститься: %2.</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: the path of its data folder is too long for this system (%2).</source>
        <translation>Приложение «%1» не может запуститься: путь к его папке данных слишком длинный для этой системы (%2).</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: its single-instance lock %2 cannot be opened (%3).</source>
        <translation>Приложение «%1» не может запуститься: его блокировку единственного экземпляра %2 не удаётся открыть (%3).</translation>
    </message>
</context>
<context>
    <name>QueuedWriteProcessor</name>
    <message>
        <source>Wallet data is not available</source>
        <translation>Данные кошелька недоступны</translation>
    </message>
    <message>
        <source>Network is empty</source>
        <translation>Сеть не указана</translation>
    </message>
    <message>
        <source>Network %1 not found</source>
        <translation>Сеть %1 не найдена</translation>
    </message>
    <message>
        <source>Wallet address is empty</source>
        <translation>Адрес кошелька не указан</translation>
    </message>
    <message>
        <source>Wallet address not found</source>
        <translation>Адрес кошелька не найден</translation>
    </message>
    <message>
        <source>Wallet not found for address</source>
        <translation>Кошелёк с этим адресом не найден</translation>
    </message>
    <message>
        <source>Wallet %1 not found</source>
        <translation>Кошелёк %1 не найден</translation>
    </message>
    <message>
        <source>Address %1 does not belong to wallet %2</source>
        <translation>Адрес %1 не принадлежит кошельку %2</translation>
    </message>
    <message>
        <source>Access to wallet %1 is not allowed</source>
        <translation>Доступ к кошельку %1 не разрешён</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Комиссия не найдена</translation>
    </message>
    <message>
        <source>Transaction cancelled</source>
        <translation>Транзакция отменена</translation>
    </message>
    <message>
        <source>You cancelled the transaction</source>
        <translation>Вы отменили транзакцию</translation>
    </message>
    <message>
        <source>The node&apos;s network fee changed from %1 to %2 %3 after the form read it. Nothing is signed yet: check the new fee, then confirm again.</source>
        <translation>Сетевая комиссия ноды изменилась с %1 на %2 %3 после того, как форма её прочла. Пока ничего не подписано: проверьте новую комиссию и подтвердите снова.</translation>
    </message>
    <message>
        <source>The wallet %1 is locked: its key cannot sign. Unlock it with its password (Wallet, then Unlock) and this approval can be confirmed.</source>
        <translation>Кошелёк %1 заблокирован: его ключ не может подписать. Разблокируйте его паролем (Кошелёк, затем «Разблокировать»), и это подтверждение можно будет принять.</translation>
    </message>
    <message>
        <source>The wallet %1 is locked: its key cannot sign. Unlock it with its password (Wallet, then Unlock), then ask again.</source>
        <translation>Кошелёк %1 заблокирован: его ключ не может подписать. Разблокируйте его паролем (Кошелёк, затем «Разблокировать») и попросите снова.</translation>
    </message>
</context>
<context>
    <name>RefillBottomScreen</name>
    <message>
        <source>Refill shared funds</source>
        <translation>Пополнить общий фонд</translation>
    </message>
</context>
<context>
    <name>RightStackView</name>
    <message>
        <source>Top up</source>
        <translation>Пополнить</translation>
    </message>
    <message>
        <source>Refund</source>
        <translation>Возврат</translation>
    </message>
    <message>
        <source>Receipts</source>
        <translation>Квитанции</translation>
    </message>
</context>
<context>
    <name>SharedFundsActionsContent</name>
    <message>
        <source>Tag: </source>
        <translation>Тег: </translation>
    </message>
    <message>
        <source>Shared fund actions</source>
        <translation>Действия с общим фондом</translation>
    </message>
    <message>
        <source>Refill</source>
        <translation>Пополнить</translation>
    </message>
    <message>
        <source>Request withdrawal</source>
        <translation>Запросить вывод</translation>
    </message>
    <message>
        <source>Pending withdrawals </source>
        <translation>Ожидающие выводы </translation>
    </message>
    <message>
        <source>Verificators </source>
        <translation>Верификаторы </translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>SharedFundsCreateForm</name>
    <message>
        <source>Tag</source>
        <translation>Тег</translation>
    </message>
    <message>
        <source>Input the shared fund tag</source>
        <translation>Введите тег общего фонда</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Кошелёк</translation>
    </message>
    <message>
        <source>Add funds</source>
        <translation>Добавить средства</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Баланс: </translation>
    </message>
    <message>
        <source>Verificators</source>
        <translation>Верификаторы</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>Add me as verificator</source>
        <translation>Добавить меня верификатором</translation>
    </message>
    <message>
        <source>Add wallet address</source>
        <translation>Добавить адрес кошелька</translation>
    </message>
    <message>
        <source>Add another address</source>
        <translation>Добавить ещё адрес</translation>
    </message>
    <message>
        <source>Signature threshold</source>
        <translation>Порог подписей</translation>
    </message>
    <message>
        <source>Minimum required signatures</source>
        <translation>Минимум необходимых подписей</translation>
    </message>
    <message>
        <source>Create shared fund</source>
        <translation>Создать общий фонд</translation>
    </message>
    <message>
        <source>Copy the address of verificator %1</source>
        <translation>Копировать адрес верификатора %1</translation>
    </message>
    <message>
        <source>Remove verificator %1</source>
        <translation>Удалить верификатора %1</translation>
    </message>
</context>
<context>
    <name>SharedFundsDetailsContent</name>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Tx Hash</source>
        <translation>Хеш транзакции</translation>
    </message>
    <message>
        <source>Tx Hash Final</source>
        <translation>Итоговый хеш</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Тег</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Баланс</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Токен</translation>
    </message>
    <message>
        <source>Creator Address</source>
        <translation>Адрес создателя</translation>
    </message>
    <message>
        <source>Signature Treshhold</source>
        <translation>Порог подписей</translation>
    </message>
    <message>
        <source>Verificators</source>
        <translation>Верификаторы</translation>
    </message>
    <message>
        <source>Waiting Operations Count</source>
        <translation>Число ожидающих операций</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>Waiting Operations Hashes</source>
        <translation>Хеши ожидающих операций</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Хеш скопирован</translation>
    </message>
    <message>
        <source>Owner Addresses</source>
        <translation>Адреса владельцев</translation>
    </message>
    <message>
        <source>Copy info</source>
        <translation>Копировать данные</translation>
    </message>
    <message>
        <source>Details copied</source>
        <translation>Сведения скопированы</translation>
    </message>
</context>
<context>
    <name>SharedFundsDoneContent</name>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
</context>
<context>
    <name>SharedFundsList</name>
    <message>
        <source>Wallet address: </source>
        <translation>Адрес кошелька: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>Тег:</translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>Адрес: </translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Баланс:</translation>
    </message>
    <message>
        <source>Verificators:</source>
        <translation>Верификаторы:</translation>
    </message>
    <message>
        <source>Signature threshold:</source>
        <translation>Порог подписей:</translation>
    </message>
</context>
<context>
    <name>SharedFundsLogic</name>
    <message>
        <source>&lt;tag is empty&gt;</source>
        <translation>&lt;тег пуст&gt;</translation>
    </message>
    <message>
        <source>Invalid wallet address</source>
        <translation>Неверный адрес кошелька</translation>
    </message>
    <message>
        <source>Tag is required</source>
        <translation>Укажите тег</translation>
    </message>
    <message>
        <source>Network must be selected</source>
        <translation>Необходимо выбрать сеть</translation>
    </message>
    <message>
        <source>Wallet must be selected</source>
        <translation>Необходимо выбрать кошелёк</translation>
    </message>
    <message>
        <source>Selected wallet must be activated</source>
        <translation>Выбранный кошелёк должен быть активирован</translation>
    </message>
    <message>
        <source>Cannot get wallet address for selected network</source>
        <translation>Не удалось получить адрес кошелька для выбранной сети</translation>
    </message>
    <message>
        <source>Amount is required</source>
        <translation>Укажите сумму</translation>
    </message>
    <message>
        <source>Token is not selected</source>
        <translation>Токен не выбран</translation>
    </message>
    <message>
        <source>At least one verificator address is required</source>
        <translation>Требуется хотя бы один адрес верификатора</translation>
    </message>
    <message>
        <source>Signature threshold is required</source>
        <translation>Укажите порог подписей</translation>
    </message>
    <message>
        <source>Valid positive signature threshold is required</source>
        <translation>Укажите корректный положительный порог подписей</translation>
    </message>
    <message>
        <source>Signature threshold cannot exceed number of verificators</source>
        <translation>Порог подписей не может превышать число верификаторов</translation>
    </message>
    <message>
        <source>Error processing network information</source>
        <translation>Ошибка обработки сведений о сети</translation>
    </message>
    <message>
        <source>Not enough available tokens. Maximum value with fee = %1.</source>
        <translation>Недостаточно доступных токенов. Максимальная сумма с комиссией = %1.</translation>
    </message>
    <message>
        <source>Not enough available tokens for fee. Balance = %1. Current fee value = %2</source>
        <translation>Недостаточно доступных токенов для комиссии. Баланс = %1. Текущая комиссия = %2</translation>
    </message>
    <message>
        <source>No tokens for create transaction</source>
        <translation>Нет токенов для создания транзакции</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Network is not available</source>
        <translation>Сеть недоступна</translation>
    </message>
    <message>
        <source>Transaction hash is not available</source>
        <translation>Хеш транзакции недоступен</translation>
    </message>
    <message>
        <source>Selected wallet not found</source>
        <translation>Выбранный кошелёк не найден</translation>
    </message>
    <message>
        <source>Valid refill amount is required</source>
        <translation>Укажите корректную сумму пополнения</translation>
    </message>
    <message>
        <source>Invalid refill amount</source>
        <translation>Неверная сумма пополнения</translation>
    </message>
    <message>
        <source>Not enough tokens for refill. Balance = %1. Required = %2</source>
        <translation>Недостаточно токенов для пополнения. Баланс = %1. Требуется = %2</translation>
    </message>
    <message>
        <source>Insufficient funds for transaction</source>
        <translation>Недостаточно средств для транзакции</translation>
    </message>
    <message>
        <source>At least one recipient is required</source>
        <translation>Требуется хотя бы один получатель</translation>
    </message>
    <message>
        <source>Recipient address is required for recipient #</source>
        <translation>Укажите адрес для получателя №</translation>
    </message>
    <message>
        <source>Invalid recipient address format for recipient #</source>
        <translation>Неверный формат адреса для получателя №</translation>
    </message>
    <message>
        <source>Valid amount is required for recipient #</source>
        <translation>Укажите корректную сумму для получателя №</translation>
    </message>
    <message>
        <source>Invalid amount for recipient #</source>
        <translation>Неверная сумма для получателя №</translation>
    </message>
    <message>
        <source>Total amount must be greater than zero</source>
        <translation>Общая сумма должна быть больше нуля</translation>
    </message>
    <message>
        <source>Insufficient shared funds balance. Available: %1 %2, Requested: %3 %2</source>
        <translation>Недостаточно средств на балансе общего фонда. Доступно: %1 %2, запрошено: %3 %2</translation>
    </message>
    <message>
        <source>Not enough tokens for fee. Balance = %1. Required fee = %2</source>
        <translation>Недостаточно токенов для комиссии. Баланс = %1. Требуемая комиссия = %2</translation>
    </message>
    <message>
        <source>Insufficient funds for transaction fee</source>
        <translation>Недостаточно средств для комиссии за транзакцию</translation>
    </message>
    <message>
        <source>Sign error</source>
        <translation>Ошибка подписи</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>В очереди</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>Подписано</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Сумма слишком велика</translation>
    </message>
</context>
<context>
    <name>SharedFundsOwners</name>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
</context>
<context>
    <name>SharedFundsPendingContent</name>
    <message>
        <source>Sign error</source>
        <translation>Ошибка подписи</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>Подписано</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Результат</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Время:</translation>
    </message>
    <message>
        <source>Verificators:</source>
        <translation>Верификаторы:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Адрес:</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>Подписать</translation>
    </message>
    <message>
        <source>You have already signed</source>
        <translation>Вы уже подписали</translation>
    </message>
</context>
<context>
    <name>SharedFundsRefillForm</name>
    <message>
        <source>From</source>
        <translation>От</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Кому</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>МАКС</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Баланс: </translation>
    </message>
    <message>
        <source>Validator fee</source>
        <translation>Комиссия валидатора</translation>
    </message>
    <message>
        <source>Fee cannot be set above maximum: %1</source>
        <translation>Комиссия не может быть выше максимума: %1</translation>
    </message>
    <message>
        <source>Fee cannot be set below minimum: %1</source>
        <translation>Комиссия не может быть ниже минимума: %1</translation>
    </message>
    <message>
        <source>Refill</source>
        <translation>Пополнить</translation>
    </message>
</context>
<context>
    <name>SharedFundsScreen</name>
    <message>
        <source>Create shared fund</source>
        <translation>Создать общий фонд</translation>
    </message>
    <message>
        <source>Id queue:
</source>
        <translation>ID в очереди:
</translation>
    </message>
    <message>
        <source>Id queue copied</source>
        <translation>ID в очереди скопирован</translation>
    </message>
    <message>
        <source> address: </source>
        <translation> адрес: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>Show less shared funds</source>
        <translation>Показать меньше общих фондов</translation>
    </message>
    <message>
        <source>Show all shared funds</source>
        <translation>Показать все общие фонды</translation>
    </message>
    <message>
        <source>Shared Fund
Placed to queue</source>
        <translation>Общий фонд
поставлен в очередь</translation>
    </message>
    <message>
        <source>Shared fund
Created successfully!</source>
        <translation>Общий фонд
успешно создан!</translation>
    </message>
    <message>
        <source>Shared fund
Creating error</source>
        <translation>Общий фонд
Ошибка создания</translation>
    </message>
    <message>
        <source>Address:
</source>
        <translation>Адрес:
</translation>
    </message>
    <message>
        <source>Refill
Placed to queue</source>
        <translation>Пополнение
поставлено в очередь</translation>
    </message>
    <message>
        <source>Refill
Successfully!</source>
        <translation>Пополнение
выполнено успешно!</translation>
    </message>
    <message>
        <source>Refill
Error!</source>
        <translation>Пополнение
Ошибка!</translation>
    </message>
    <message>
        <source>Hash:
</source>
        <translation>Хеш:
</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Хеш скопирован</translation>
    </message>
    <message>
        <source>Shared funds
Placed to queue</source>
        <translation>Общие фонды
поставлены в очередь</translation>
    </message>
    <message>
        <source>Shared funds
Created successfully!</source>
        <translation>Общие фонды
успешно созданы!</translation>
    </message>
    <message>
        <source>Shared funds
Error create!</source>
        <translation>Общие фонды
Ошибка создания!</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Копировать адрес в сети %1</translation>
    </message>
</context>
<context>
    <name>SharedFundsVerificatorsContent</name>
    <message>
        <source> total</source>
        <translation> всего</translation>
    </message>
</context>
<context>
    <name>SharedFundsWithdrawalForm</name>
    <message>
        <source>Invalid wallet address</source>
        <translation>Неверный адрес кошелька</translation>
    </message>
    <message>
        <source>No valid recipients found</source>
        <translation>Не найдено корректных получателей</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>One or more recipient addresses belong to a shared fund. Sending tokens to a shared fund address may result in loss of funds. Do you want to continue?</source>
        <translation>Один или несколько адресов получателей принадлежат общему фонду. Отправка токенов на адрес общего фонда может привести к потере средств. Продолжить?</translation>
    </message>
    <message>
        <source>From</source>
        <translation>От</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Кому</translation>
    </message>
    <message>
        <source>Select from address book</source>
        <translation>Выбрать из адресной книги</translation>
    </message>
    <message>
        <source>Scan QR code with camera</source>
        <translation>Сканировать QR-код камерой</translation>
    </message>
    <message>
        <source>Scan QR from file</source>
        <translation>Сканировать QR из файла</translation>
    </message>
    <message>
        <source>Recipient address list</source>
        <translation>Список адресов получателей</translation>
    </message>
    <message>
        <source>Hide addresses</source>
        <translation>Скрыть адреса</translation>
    </message>
    <message>
        <source>Show more addresses</source>
        <translation>Показать больше адресов</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Итого</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Общая сумма</translation>
    </message>
    <message>
        <source>Equal</source>
        <translation>Поровну</translation>
    </message>
    <message>
        <source>Equal split</source>
        <translation>Поровну</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Вручную</translation>
    </message>
    <message>
        <source>Custom amounts</source>
        <translation>Разные суммы</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>МАКС</translation>
    </message>
    <message>
        <source>Each gets: </source>
        <translation>Каждому: </translation>
    </message>
    <message>
        <source>Each address will receive: </source>
        <translation>Каждый адрес получит: </translation>
    </message>
    <message>
        <source>Total amount: </source>
        <translation>Общая сумма: </translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>Баланс: </translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>Сумма слишком велика</translation>
    </message>
    <message>
        <source>Copy the shared fund&apos;s address</source>
        <translation>Копировать адрес общего фонда</translation>
    </message>
    <message>
        <source>Recipient address</source>
        <translation>Адрес получателя</translation>
    </message>
    <message>
        <source>Add recipient</source>
        <translation>Добавить получателя</translation>
    </message>
</context>
<context>
    <name>ShellLogic</name>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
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
        <translation>Описание:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Сертификат:</translation>
    </message>
    <message>
        <source>Methods:</source>
        <translation>Методы:</translation>
    </message>
    <message>
        <source>Session lifetime:</source>
        <translation>Срок сессии:</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n день</numerusform>
            <numerusform>%n дня</numerusform>
            <numerusform>%n дней</numerusform>
        </translation>
    </message>
    <message>
        <source>Approve</source>
        <translation>Одобрить</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Отклонить</translation>
    </message>
    <message>
        <source>Requested by:</source>
        <translation>Запрашивает:</translation>
    </message>
    <message>
        <source>%1 (as the dApp claims; not verified)</source>
        <translation>%1 (по словам dApp; не проверено)</translation>
    </message>
    <message>
        <source>Unknown (not verified)</source>
        <translation>Неизвестно (не проверено)</translation>
    </message>
    <message>
        <source>A program on this computer (no web page)</source>
        <translation>Программа на этом компьютере (не веб-страница)</translation>
    </message>
    <message>
        <source>shares its name with another site</source>
        <translation>носит то же имя, что и другой сайт</translation>
    </message>
    <message>
        <source>Networks:</source>
        <translation>Сети:</translation>
    </message>
    <message>
        <source>Wallets:</source>
        <translation>Кошельки:</translation>
    </message>
    <message>
        <source>None with an address on these networks</source>
        <translation>Ни одного с адресом в этих сетях</translation>
    </message>
    <message>
        <source>Access:</source>
        <translation>Доступ:</translation>
    </message>
    <message>
        <source>It can read these wallets and networks (addresses, balances, history, orders) and ask you to sign; nothing is signed or sent without your approval.</source>
        <translation>Он сможет читать эти кошельки и сети (адреса, балансы, историю, ордера) и просить вас подписать; ничего не подписывается и не отправляется без вашего одобрения.</translation>
    </message>
</context>
<context>
    <name>StatsRow</name>
    <message>
        <source>Select pair</source>
        <translation>Выберите пару</translation>
    </message>
    <message>
        <source>24h Change</source>
        <translation>Изм. за 24 ч</translation>
    </message>
    <message>
        <source>24h Max</source>
        <translation>Макс. за 24 ч</translation>
    </message>
    <message>
        <source>24h Min</source>
        <translation>Мин. за 24 ч</translation>
    </message>
    <message>
        <source>24h Vol</source>
        <translation>Объём за 24 ч</translation>
    </message>
</context>
<context>
    <name>TextDetailsTx</name>
    <message>
        <source>Copy %1</source>
        <translation>Копировать: %1</translation>
    </message>
</context>
<context>
    <name>TokenSelectorPopup</name>
    <message>
        <source>Select token</source>
        <translation>Выберите токен</translation>
    </message>
    <message>
        <source>Search token...</source>
        <translation>Поиск токена...</translation>
    </message>
    <message>
        <source>Pairs with: %1</source>
        <translation>Пары с %1</translation>
    </message>
    <message>
        <source>No tokens found</source>
        <translation>Токены не найдены</translation>
    </message>
    <message>
        <source>No tokens available</source>
        <translation>Нет доступных токенов</translation>
    </message>
</context>
<context>
    <name>TrackedNodesBlock</name>
    <message>
        <source>Tracked nodes </source>
        <translation>Отслеживаемые ноды </translation>
    </message>
</context>
<context>
    <name>TxInfo</name>
    <message>
        <source>Transaction details</source>
        <translation>Сведения о транзакции</translation>
    </message>
    <message>
        <source>Close the transaction details</source>
        <translation>Закрыть сведения о транзакции</translation>
    </message>
</context>
<context>
    <name>UnpackZip</name>
    <message>
        <source>it is over the size or entry limits of a dApp archive</source>
        <translation>оно превышает ограничения размера или числа записей для архива dApp</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>файл не удаётся прочитать</translation>
    </message>
    <message>
        <source>it unpacks to more than a dApp archive may hold</source>
        <translation>при распаковке оно больше, чем может содержать архив dApp</translation>
    </message>
    <message>
        <source>the dApps folder cannot be written</source>
        <translation>в папку dApps нельзя записать</translation>
    </message>
    <message>
        <source>the entry %1 is damaged or cannot be written</source>
        <translation>запись %1 повреждена или не может быть записана</translation>
    </message>
    <message>
        <source>%1 is in the way in the dApps folder</source>
        <translation>%1 мешает в папке dApps</translation>
    </message>
</context>
<context>
    <name>VPNOrders</name>
    <message>
        <source>VPN orders</source>
        <translation>Ордера VPN</translation>
    </message>
    <message>
        <source>Sort by region</source>
        <translation>Сортировать по региону</translation>
    </message>
    <message>
        <source>Sort by date</source>
        <translation>Сортировать по дате</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Ошибка подключения</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
</context>
<context>
    <name>VerificatorsSharedFundsBottomScreen</name>
    <message>
        <source>Verificators</source>
        <translation>Верификаторы</translation>
    </message>
</context>
<context>
    <name>VerificatorsSharedFundsRightPanel</name>
    <message>
        <source>Verificators</source>
        <translation>Верификаторы</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>WalletLogic</name>
    <message>
        <source>To get started, enter the node address in Settings → General → Remote node address</source>
        <translation>Чтобы начать, введите адрес ноды в разделе Настройки → Общие → Адрес удалённой ноды</translation>
    </message>
    <message>
        <source>Waiting for local node connection...</source>
        <translation>Ожидание подключения к локальной ноде...</translation>
    </message>
    <message>
        <source>Waiting for node connection...</source>
        <translation>Ожидание подключения к ноде...</translation>
    </message>
    <message>
        <source>Multi-signature</source>
        <translation>Мультиподпись</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Рекомендуется</translation>
    </message>
    <message>
        <source>Deprecated</source>
        <translation>Устарело</translation>
    </message>
    <message>
        <source>Fill in the name of wallet</source>
        <translation>Введите имя кошелька</translation>
    </message>
    <message>
        <source>A wallet with that name already exists.</source>
        <translation>Кошелёк с таким именем уже существует.</translation>
    </message>
    <message>
        <source>Wallet password must contain at least 4 characters</source>
        <translation>Пароль кошелька должен содержать не менее 4 символов</translation>
    </message>
    <message>
        <source>You entered two different passwords. Please try again.</source>
        <translation>Введённые пароли не совпадают. Повторите попытку.</translation>
    </message>
    <message>
        <source>Please add at least 2 signature algorithms for multi-signature wallet</source>
        <translation>Добавьте не менее 2 алгоритмов подписи для кошелька с мультиподписью</translation>
    </message>
    <message>
        <source>Please select signature algorithms for all visible comboboxes</source>
        <translation>Выберите алгоритмы подписи во всех видимых списках</translation>
    </message>
    <message>
        <source>Unexpected server response</source>
        <translation>Неожиданный ответ сервера</translation>
    </message>
    <message>
        <source>Removed </source>
        <translation>Удалено </translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>Без ограничений</translation>
    </message>
    <message>
        <source>A wallet name cannot hold &quot;/&quot; or be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>Имя кошелька не может содержать &quot;/&quot; или быть &quot;.&quot; или &quot;..&quot;.</translation>
    </message>
    <message>
        <source>Remove error</source>
        <translation>Ошибка удаления</translation>
    </message>
    <message>
        <source>The wallet name is too long: it takes %1 of the %2 places a wallet name has (a letter outside A–Z takes two or more). Shorten it.</source>
        <translation>Имя кошелька слишком длинное: оно занимает %1 из %2 мест, отведённых под имя кошелька (буква не из A–Z занимает два места или больше). Сократите его.</translation>
    </message>
</context>
<context>
    <name>Web3::WcProtocol</name>
    <message>
        <source>Connection timeout. The dApp did not respond. Please try again with a fresh QR code.</source>
        <translation>Время подключения истекло. dApp не ответило. Повторите попытку с новым QR-кодом.</translation>
    </message>
    <message>
        <source>Connection timeout. The relay cannot be reached. Check the internet connection (or the relay address in the settings) and try again.</source>
        <translation>Время подключения истекло. Ретранслятор недоступен. Проверьте подключение к интернету (или адрес ретранслятора в настройках) и повторите попытку.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: no wallet has an address on a network it can use. Create or restore a wallet (or wait until the wallets have loaded) and connect again.</source>
        <translation>Запрос dApp на подключение отклонён: ни у одного кошелька нет адреса в сети, которую он может использовать. Создайте или восстановите кошелёк (или дождитесь загрузки кошельков) и подключитесь снова.</translation>
    </message>
    <message>
        <source>This link names the topic of the connected dApp&apos;s session; it is refused. Use a fresh link from the dApp.</source>
        <translation>Эта ссылка указывает тему сеанса подключённого dApp; она отклонена. Возьмите новую ссылку в dApp.</translation>
    </message>
    <message>
        <source>This link&apos;s pairing was already used; it is refused. Use a fresh link from the dApp.</source>
        <translation>Сопряжение по этой ссылке уже использовано; она отклонена. Возьмите новую ссылку в dApp.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request expired before it was approved. Connect again from the dApp.</source>
        <translation>Запрос dApp на подключение истёк до одобрения. Подключитесь снова из dApp.</translation>
    </message>
    <message>
        <source>This WalletConnect link has expired. Copy a fresh link from the dApp.</source>
        <translation>Срок действия этой ссылки WalletConnect истёк. Скопируйте новую ссылку из dApp.</translation>
    </message>
    <message>
        <source>This link&apos;s topic does not belong to its key, so no dApp made it; it is refused. Copy a fresh link from the dApp.</source>
        <translation>Тема этой ссылки не соответствует её ключу, значит, её создало не dApp; ссылка отклонена. Скопируйте новую ссылку из dApp.</translation>
    </message>
    <message>
        <source>The dApp “%1” sends more than %2 messages a second through WalletConnect; the wallet ignores the rest. Disconnect it if this goes on.</source>
        <translation>dApp «%1» отправляет через WalletConnect больше %2 сообщений в секунду; кошелёк игнорирует остальные. Отключите его, если это продолжится.</translation>
    </message>
    <message>
        <source>A dApp whose WalletConnect link was pasted sends more than %1 messages a second; the wallet ignores the rest.</source>
        <translation>dApp, ссылка WalletConnect которого была вставлена, отправляет больше %1 сообщений в секунду; кошелёк игнорирует остальные.</translation>
    </message>
    <message>
        <source>A dApp sent more than %1 connection requests at once; the oldest are refused and their popups closed.</source>
        <translation>dApp отправило сразу больше %1 запросов на подключение; самые старые отклонены, а их окна закрыты.</translation>
    </message>
    <message>
        <source>This connection request is no longer waiting (the dApp sent newer ones, or it went away). Connect again from the dApp.</source>
        <translation>Этот запрос на подключение больше не ожидает ответа (dApp отправило более новые или отключилось). Подключитесь снова из dApp.</translation>
    </message>
    <message>
        <source>The dApp “%1” asked for no Vorteline network; its connection request was refused.</source>
        <translation>dApp «%1» не запросил ни одной сети Vorteline; его запрос на подключение отклонён.</translation>
    </message>
    <message>
        <source>The dApp “%1” asked only for networks this wallet does not offer (%2); its connection request was refused.</source>
        <translation>dApp «%1» запросил только сети, которых нет в этом кошельке (%2); его запрос на подключение отклонён.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: the networks it asked for are no longer offered. Connect again from the dApp.</source>
        <translation>Запрос dApp на подключение отклонён: запрошенные им сети больше не доступны. Подключитесь заново из dApp.</translation>
    </message>
    <message>
        <source>The dApp “%1” requires networks this wallet does not offer (%2); its connection request was refused.</source>
        <translation>dApp «%1» требует сети, которые этот кошелёк не предлагает (%2); его запрос на подключение отклонён.</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: a network it requires is no longer offered. Connect again from the dApp.</source>
        <translation>Запрос dApp на подключение отклонён: сеть, которую он требует, больше не предлагается. Подключитесь снова из dApp.</translation>
    </message>
</context>
<context>
    <name>Web3ConfirmPopup</name>
    <message>
        <source>Confirmation Required</source>
        <translation>Требуется подтверждение</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Action required</source>
        <translation>Требуется действие</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>Web3ConnectPopup</name>
    <message>
        <source>Could not read WalletConnect QR code</source>
        <translation>Не удалось прочитать QR-код WalletConnect</translation>
    </message>
    <message>
        <source>Web3 Connect</source>
        <translation>Подключение Web3</translation>
    </message>
    <message>
        <source>Relay disconnected</source>
        <translation>Ретранслятор отключён</translation>
    </message>
    <message numerus="yes">
        <source>Connected (%n sessions)</source>
        <translation>
            <numerusform>Подключено (%n сессия)</numerusform>
            <numerusform>Подключено (%n сессии)</numerusform>
            <numerusform>Подключено (%n сессий)</numerusform>
        </translation>
    </message>
    <message>
        <source>Connected, no sessions</source>
        <translation>Подключено, нет сессий</translation>
    </message>
    <message>
        <source>Relay not connected. Check internet connection.</source>
        <translation>Ретранслятор не подключён. Проверьте подключение к интернету.</translation>
    </message>
    <message>
        <source>Connect to dApp</source>
        <translation>Подключиться к dApp</translation>
    </message>
    <message>
        <source>Enter WalletConnect URI or scan QR code</source>
        <translation>Введите URI WalletConnect или отсканируйте QR-код</translation>
    </message>
    <message>
        <source>Scan QR from file</source>
        <translation>Сканировать QR из файла</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Active Sessions</source>
        <translation>Активные сессии</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Нет активных сессий</translation>
    </message>
    <message>
        <source>Waiting for dApp response</source>
        <translation>Ожидание ответа dApp</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>WalletConnect link</source>
        <translation>Ссылка WalletConnect</translation>
    </message>
</context>
<context>
    <name>Web3ConnectionsBlock</name>
    <message>
        <source>Connections</source>
        <translation>Подключения</translation>
    </message>
    <message>
        <source>%1 active</source>
        <translation>Активно: %1</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Не в сети</translation>
    </message>
    <message numerus="yes">
        <source>Relay connected (%n sessions)</source>
        <translation>
            <numerusform>Ретранслятор подключён (%n сессия)</numerusform>
            <numerusform>Ретранслятор подключён (%n сессии)</numerusform>
            <numerusform>Ретранслятор подключён (%n сессий)</numerusform>
        </translation>
    </message>
    <message>
        <source>Relay connected, no sessions</source>
        <translation>Ретранслятор подключён, нет сессий</translation>
    </message>
    <message>
        <source>Relay disconnected</source>
        <translation>Ретранслятор отключён</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Нет активных сессий</translation>
    </message>
    <message>
        <source>Relay offline</source>
        <translation>Ретранслятор офлайн</translation>
    </message>
    <message>
        <source>Disconnect session</source>
        <translation>Отключить сессию</translation>
    </message>
    <message>
        <source>Web3 Links</source>
        <translation>Ссылки Web3</translation>
    </message>
    <message>
        <source>Known sites that have connected to Vorteline Wallet.
You can allow or block them from sending requests.</source>
        <translation>Известные сайты, подключавшиеся к Vorteline Wallet.
Вы можете разрешить или запретить им отправлять запросы.</translation>
    </message>
    <message>
        <source>No connected sites yet</source>
        <translation>Подключённых сайтов пока нет</translation>
    </message>
    <message>
        <source>Remove site</source>
        <translation>Удалить сайт</translation>
    </message>
    <message>
        <source>WalletConnect Manager</source>
        <translation>Диспетчер WalletConnect</translation>
    </message>
    <message>
        <source>older entry: name only</source>
        <translation>старая запись: только имя</translation>
    </message>
    <message>
        <source>Allow %1</source>
        <translation>Разрешить %1</translation>
    </message>
    <message>
        <source>Remove the site %1</source>
        <translation>Удалить сайт %1</translation>
    </message>
    <message>
        <source>dApp sessions</source>
        <translation>Сессии dApp</translation>
    </message>
    <message>
        <source>Sessions of web pages and programs on this computer (through the local Web3 API)
and of dApps connected through WalletConnect (through its relay).</source>
        <translation>Сессии веб-страниц и программ на этом компьютере (через локальный Web3 API)
и dApp, подключённых через WalletConnect (через его ретранслятор).</translation>
    </message>
</context>
<context>
    <name>Web3Sessions</name>
    <message>
        <source>Local Application</source>
        <translation>Локальное приложение</translation>
    </message>
    <message>
        <source>Connected dApp</source>
        <translation>Подключённое dApp</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Истекла</translation>
    </message>
    <message>
        <source>Expires in %1d %2h</source>
        <translation>Истекает через %1 д %2 ч</translation>
    </message>
    <message>
        <source>Expires in %1h %2m</source>
        <translation>Истекает через %1 ч %2 мин</translation>
    </message>
    <message>
        <source>Expires in %1m</source>
        <translation>Истекает через %1 мин</translation>
    </message>
    <message>
        <source>dApp:</source>
        <translation>dApp:</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Метод:</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Disconnect and block the site</source>
        <translation>Отключить и заблокировать сайт</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>Оставить подключённым</translation>
    </message>
    <message>
        <source>Keep this dApp connected?</source>
        <translation>Оставить эту dApp подключённой?</translation>
    </message>
    <message>
        <source>You rejected %1 requests in a row from %2 (%3). Its further requests wait until you answer here.</source>
        <translation>Вы отклонили %1 запросов подряд от %2 (%3). Её следующие запросы ждут, пока вы не ответите здесь.</translation>
    </message>
</context>
<context>
    <name>Web3UrlValidator</name>
    <message>
        <source>Open dApp</source>
        <translation>Открыть dApp</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
</context>
<context>
    <name>WithdrawalBottomScreen</name>
    <message>
        <source>Request withdrawal</source>
        <translation>Запросить вывод</translation>
    </message>
</context>
<context>
    <name>ZWalletController</name>
    <message>
        <source>No wallet selected for export</source>
        <translation>Не выбран кошелёк для экспорта</translation>
    </message>
    <message>
        <source>Export path not provided</source>
        <translation>Не указан путь экспорта</translation>
    </message>
    <message>
        <source>Wallet &apos;%1&apos; not found</source>
        <translation>Кошелёк «%1» не найден</translation>
    </message>
    <message>
        <source>Export error</source>
        <translation>Ошибка экспорта</translation>
    </message>
    <message>
        <source>Source wallet file not found</source>
        <translation>Исходный файл кошелька не найден</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Экспортировано</translation>
    </message>
    <message>
        <source>Path not provided</source>
        <translation>Не указан путь</translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <translation>Неверный формат файла</translation>
    </message>
    <message>
        <source>The file is not a wallet file</source>
        <translation>Файл не является файлом кошелька</translation>
    </message>
    <message>
        <source>Wallet already exists</source>
        <translation>Кошелёк уже существует</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Ошибка импорта</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Импортировано</translation>
    </message>
    <message>
        <source>The wallet %1 was not imported: its name looks like the name of the wallet %2 (their letters look alike), so the two could be taken for one another. The existing wallet was kept; rename the file to import it under another name.</source>
        <translation>Кошелёк %1 не импортирован: его имя похоже на имя кошелька %2 (их буквы выглядят одинаково), и их можно спутать. Существующий кошелёк сохранён; переименуйте файл, чтобы импортировать его под другим именем.</translation>
    </message>
    <message>
        <source>The wallet %1 was not imported: a wallet named %2 already exists, and names that differ only by letter case or by how their letters are composed are the same name. The existing wallet was kept; rename the file to import it under another name.</source>
        <translation>Кошелёк %1 не импортирован: кошелёк с именем %2 уже есть, а имена, которые различаются только регистром букв или тем, как составлены буквы, — одно имя. Существующий кошелёк сохранён; переименуйте файл, чтобы импортировать его под другим именем.</translation>
    </message>
</context>
<context>
    <name>ZyrAccessible</name>
    <message>
        <source>Scroll left and right</source>
        <translation>Прокрутка влево и вправо</translation>
    </message>
    <message>
        <source>Scroll up and down</source>
        <translation>Прокрутка вверх и вниз</translation>
    </message>
</context>
<context>
    <name>ZyrAddressBook</name>
    <message>
        <source>Recipient %1 (kept by the wallet)</source>
        <translation>Получатель %1 (сохранён кошельком)</translation>
    </message>
</context>
<context>
    <name>ZyrAddressBookScreen</name>
    <message>
        <source>Enter a name</source>
        <translation>Введите имя</translation>
    </message>
    <message>
        <source>Invalid address</source>
        <translation>Неверный адрес</translation>
    </message>
    <message>
        <source>This address is already in the address book</source>
        <translation>Этот адрес уже есть в адресной книге</translation>
    </message>
    <message>
        <source>The contact could not be saved</source>
        <translation>Не удалось сохранить контакт</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Адресная книга</translation>
    </message>
    <message>
        <source>The stored address book could not be read; it was kept aside.</source>
        <translation>Не удалось прочитать сохранённую адресную книгу; она сохранена отдельно.</translation>
    </message>
    <message>
        <source>No contacts yet</source>
        <translation>Контактов пока нет</translation>
    </message>
    <message>
        <source>Edit contact</source>
        <translation>Изменить контакт</translation>
    </message>
    <message>
        <source>Delete contact</source>
        <translation>Удалить контакт</translation>
    </message>
    <message>
        <source>New contact</source>
        <translation>Новый контакт</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Network (optional)</source>
        <translation>Сеть (необязательно)</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Заметки</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>Добавить контакт</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Edit the contact %1</source>
        <translation>Изменить контакт %1</translation>
    </message>
    <message>
        <source>Delete the contact %1</source>
        <translation>Удалить контакт %1</translation>
    </message>
</context>
<context>
    <name>ZyrAddressQrContent</name>
    <message>
        <source>QR code saved</source>
        <translation>QR-код сохранён</translation>
    </message>
    <message>
        <source>Wallet address</source>
        <translation>Адрес кошелька</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>Save QR image</source>
        <translation>Сохранить QR-код</translation>
    </message>
    <message>
        <source>Save QR Code</source>
        <translation>Сохранить QR-код</translation>
    </message>
    <message>
        <source>PNG Image (*.png)</source>
        <translation>Изображение PNG (*.png)</translation>
    </message>
    <message>
        <source>Copy the address</source>
        <translation>Копировать адрес</translation>
    </message>
</context>
<context>
    <name>ZyrAddressQrPopup</name>
    <message>
        <source>Receive</source>
        <translation>Получить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>ZyrAmount</name>
    <message>
        <source>&quot;%1&quot; or &quot;.&quot;</source>
        <translation>&quot;%1&quot; или &quot;.&quot;</translation>
    </message>
    <message>
        <source>Type the amount without group separators, with %1 as the decimal separator.</source>
        <translation>Введите сумму без разделителей групп разрядов, с %1 в качестве десятичного разделителя.</translation>
    </message>
    <message>
        <source>An amount has only digits and one decimal separator (%1): &quot;%2&quot; is not taken.</source>
        <translation>В сумме только цифры и один десятичный разделитель (%1): &quot;%2&quot; не принимается.</translation>
    </message>
    <message>
        <source>An amount has one decimal separator (%1) and no group separators.</source>
        <translation>В сумме один десятичный разделитель (%1) и нет разделителей групп разрядов.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could be a whole number with a group separator: type it without group separators, or with &quot;%2&quot; as the decimal separator.</source>
        <translation>&quot;%1&quot; может быть целым числом с разделителем групп разрядов: введите его без разделителей групп или с &quot;%2&quot; в качестве десятичного разделителя.</translation>
    </message>
    <message>
        <source>An amount has at most %1 digits after the decimal point.</source>
        <translation>В сумме не больше %1 знаков после десятичной точки.</translation>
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
        <translation>Активация dApp</translation>
    </message>
    <message>
        <source>TOTAL</source>
        <translation>ВСЕГО</translation>
    </message>
    <message>
        <source>SPEED</source>
        <translation>СКОРОСТЬ</translation>
    </message>
    <message>
        <source>DOWNLOAD</source>
        <translation>ЗАГРУЗКА</translation>
    </message>
    <message>
        <source>TIME REMAIN</source>
        <translation>ОСТАЛОСЬ</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Перезагрузить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ZyrAppsScreen</name>
    <message>
        <source>Web dApps</source>
        <translation>Веб-dApp</translation>
    </message>
    <message>
        <source>Native dApps</source>
        <translation>Нативные dApp</translation>
    </message>
    <message>
        <source>Add dApp</source>
        <translation>Добавить dApp</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Loading dApps...</source>
        <translation>Загрузка dApp...</translation>
    </message>
    <message>
        <source>dApps data is loading...</source>
        <translation>Загрузка данных dApp...</translation>
    </message>
    <message>
        <source>No native dApps installed</source>
        <translation>Нативные dApp не установлены</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Проверено</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Unverified</source>
        <translation>Не проверено</translation>
    </message>
    <message>
        <source>Activated</source>
        <translation>Активировано</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Неактивно</translation>
    </message>
    <message>
        <source>Unactivated</source>
        <translation>Не активировано</translation>
    </message>
    <message>
        <source>Please choose a *.zip file</source>
        <translation>Выберите файл *.zip</translation>
    </message>
    <message>
        <source>Zip files (*.zip)</source>
        <translation>Файлы ZIP (*.zip)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Все файлы (*.*)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>%1 was not installed: %2</source>
        <translation>%1 не установлен: %2</translation>
    </message>
    <message>
        <source>Search dApps</source>
        <translation>Поиск dApps</translation>
    </message>
    <message>
        <source>Actions for %1</source>
        <translation>Действия для %1</translation>
    </message>
</context>
<context>
    <name>ZyrAppsTab</name>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Search dApps</source>
        <translation>Поиск dApps</translation>
    </message>
</context>
<context>
    <name>ZyrBarcodeReader</name>
    <message>
        <source>Invalid image</source>
        <translation>Неверное изображение</translation>
    </message>
</context>
<context>
    <name>ZyrBaseMasterNodeRightPanel</name>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Import an existing wallet</source>
        <translation>Импортировать существующий кошелёк</translation>
    </message>
    <message>
        <source>Import certificate</source>
        <translation>Импортировать сертификат</translation>
    </message>
    <message>
        <source>Add service</source>
        <translation>Добавить сервис</translation>
    </message>
    <message>
        <source>Validator Actions</source>
        <translation>Действия валидатора</translation>
    </message>
    <message>
        <source>Last Actions</source>
        <translation>Последние действия</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Ордера</translation>
    </message>
    <message>
        <source>Delete Master node</source>
        <translation>Удалить мастер-ноду</translation>
    </message>
    <message>
        <source>Importing a wallet or a certificate into the node is not available yet.</source>
        <translation>Импорт кошелька или сертификата в ноду пока недоступен.</translation>
    </message>
</context>
<context>
    <name>ZyrBottomScreen</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>ZyrCertificateActions</name>
    <message>
        <source>Certificate settings</source>
        <translation>Настройки сертификата</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Create certificate</source>
        <translation>Создать сертификат</translation>
    </message>
    <message>
        <source>Recovery certificate</source>
        <translation>Восстановить сертификат</translation>
    </message>
    <message>
        <source>Recovery certificate from seed phrase</source>
        <translation>Восстановить сертификат из сид-фразы</translation>
    </message>
    <message>
        <source>Import certificate</source>
        <translation>Импортировать сертификат</translation>
    </message>
    <message>
        <source>Export private certificate to public</source>
        <translation>Экспортировать закрытый сертификат в открытый</translation>
    </message>
    <message>
        <source>Delete certificate</source>
        <translation>Удалить сертификат</translation>
    </message>
    <message>
        <source>Export certificate</source>
        <translation>Экспортировать сертификат</translation>
    </message>
    <message>
        <source>Certificates filter</source>
        <translation>Фильтр сертификатов</translation>
    </message>
</context>
<context>
    <name>ZyrCertificateTab</name>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Wallet certificates</source>
        <translation>Сертификаты кошелька</translation>
    </message>
    <message>
        <source>Node certificates</source>
        <translation>Сертификаты ноды</translation>
    </message>
    <message>
        <source>Public Wallet certificates</source>
        <translation>Открытые сертификаты кошелька</translation>
    </message>
    <message>
        <source>Private Wallet certificates</source>
        <translation>Закрытые сертификаты кошелька</translation>
    </message>
    <message>
        <source>Public node certificates</source>
        <translation>Открытые сертификаты ноды</translation>
    </message>
    <message>
        <source>Private node certificates</source>
        <translation>Закрытые сертификаты ноды</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Certificate created
successfully</source>
        <translation>Сертификат успешно
создан</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Импортировано</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Экспортировано</translation>
    </message>
    <message>
        <source>Error export certificate</source>
        <translation>Ошибка экспорта сертификата</translation>
    </message>
    <message>
        <source>Certificate deleted</source>
        <translation>Сертификат удалён</translation>
    </message>
    <message>
        <source>Error delete certificate</source>
        <translation>Ошибка удаления сертификата</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Сертификаты</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>public</source>
        <translation>открытый</translation>
    </message>
    <message>
        <source>private</source>
        <translation>закрытый</translation>
    </message>
    <message>
        <source>Certificate not created.</source>
        <translation>Сертификат не создан.</translation>
    </message>
    <message>
        <source>%1 not correct. Please fill field correctly.</source>
        <translation>%1: неверное значение. Заполните поле правильно.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Delete certificate %1?</source>
        <translation>Удалить сертификат %1?</translation>
    </message>
    <message>
        <source>Import certificate...</source>
        <translation>Импортировать сертификат...</translation>
    </message>
    <message>
        <source>Certificate (*.vcert)</source>
        <translation>Сертификат (*.vcert)</translation>
    </message>
    <message>
        <source>Select destination folder</source>
        <translation>Выберите папку назначения</translation>
    </message>
    <message>
        <source>Import Certificate</source>
        <translation>Импорт сертификата</translation>
    </message>
    <message>
        <source>Choose where to import the certificate:</source>
        <translation>Выберите, куда импортировать сертификат:</translation>
    </message>
    <message>
        <source>File: </source>
        <translation>Файл: </translation>
    </message>
    <message>
        <source>Import to Node</source>
        <translation>Импорт в ноду</translation>
    </message>
    <message>
        <source>Import to Wallet</source>
        <translation>Импорт в кошелёк</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Delete certificate</source>
        <translation>Удалить сертификат</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Confirm Creation</source>
        <translation>Подтвердить создание</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Search certificates</source>
        <translation>Поиск сертификатов</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Экспортировано в %1</translation>
    </message>
    <message>
        <source>No certificates here yet. Create one or import a .vcert file with the buttons on the right.</source>
        <translation>Сертификатов пока нет. Создайте сертификат или импортируйте файл .vcert кнопками справа.</translation>
    </message>
</context>
<context>
    <name>ZyrCertificatesComboBox</name>
    <message>
        <source>Recommended</source>
        <translation>Рекомендуется</translation>
    </message>
    <message>
        <source>Deprecated</source>
        <translation>Устарело</translation>
    </message>
    <message>
        <source>All signatures</source>
        <translation>Все подписи</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Тип подписи</translation>
    </message>
</context>
<context>
    <name>ZyrConfirmPopup</name>
    <message>
        <source>Confirm</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleRightPanel</name>
    <message>
        <source>Last actions</source>
        <translation>Последние действия</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleScreenForm</name>
    <message>
        <source>Processing command...</source>
        <translation>Выполнение команды...</translation>
    </message>
    <message>
        <source>Type here...</source>
        <translation>Введите текст...</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleTopPanel</name>
    <message>
        <source>Console mode: </source>
        <translation>Режим консоли: </translation>
    </message>
    <message>
        <source>Switching between Cli or Tool mode</source>
        <translation>Переключение между режимами CLI и Tool</translation>
    </message>
    <message>
        <source>Tool mode is only available in local node mode</source>
        <translation>Режим Tool доступен только в режиме локальной ноды</translation>
    </message>
    <message>
        <source>Cli</source>
        <translation>CLI</translation>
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
        <translation>Скопировано</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
</context>
<context>
    <name>ZyrCreateCertificateWithSeedForm</name>
    <message>
        <source>I&apos;m aware that I need to enter the correct seed phrase to recover my certificate</source>
        <translation>Я понимаю, что для восстановления сертификата необходимо ввести правильную сид-фразу</translation>
    </message>
    <message>
        <source>I&apos;m aware that an incorrect seed phrase will result in a different certificate</source>
        <translation>Я понимаю, что неверная сид-фраза приведёт к другому сертификату</translation>
    </message>
    <message>
        <source>I&apos;m aware that a certificate seed phrase can&apos;t be generated after certificate creation</source>
        <translation>Я понимаю, что сид-фразу сертификата нельзя сгенерировать после его создания</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I save the seed phrase correctly I will lose access to my certificate after deleting it</source>
        <translation>Я понимаю, что если не сохраню сид-фразу правильно, то после удаления сертификата потеряю к нему доступ</translation>
    </message>
    <message>
        <source>Recovery certificate from seed phrase</source>
        <translation>Восстановить сертификат из сид-фразы</translation>
    </message>
    <message>
        <source>Create certificate with seed phrase</source>
        <translation>Создать сертификат с сид-фразой</translation>
    </message>
    <message>
        <source>Certificate: %1</source>
        <translation>Сертификат: %1</translation>
    </message>
    <message>
        <source>Enter the seed phrase words to recover your certificate. Make sure the words are in the correct order.</source>
        <translation>Введите слова сид-фразы для восстановления сертификата. Убедитесь, что слова расположены в правильном порядке.</translation>
    </message>
    <message>
        <source>Keep these words in a safe place. They will be required to restore your certificate in case of loss of access to it.</source>
        <translation>Храните эти слова в надёжном месте. Они понадобятся для восстановления сертификата в случае потери доступа к нему.</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Words copied</source>
        <translation>Слова скопированы</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Очистить всё</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
</context>
<context>
    <name>ZyrCreateMasterNodeDone</name>
    <message>
        <source>Master node created successfully!</source>
        <translation>Мастер-нода успешно создана!</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Хеш скопирован</translation>
    </message>
    <message>
        <source>The hash from the transaction must be sent to the Vorteline team. There are multiple ways to request approval of your node:</source>
        <translation>Хеш транзакции необходимо отправить команде Vorteline. Запросить одобрение ноды можно несколькими способами:</translation>
    </message>
    <message>
        <source>Vorteline Support group</source>
        <translation>группе поддержки Vorteline</translation>
    </message>
    <message>
        <source>Feedback form</source>
        <translation>форму обратной связи</translation>
    </message>
    <message>
        <source>Vorteline website</source>
        <translation>сайте Vorteline</translation>
    </message>
    <message>
        <source>master node</source>
        <translation>мастер-нода</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>via the administrator in the %1</source>
        <translation>через администратора в %1</translation>
    </message>
    <message>
        <source>by e-mail to %1</source>
        <translation>по эл. почте на адрес %1</translation>
    </message>
    <message>
        <source>via this %1 on the %2</source>
        <translation>через %1 на %2</translation>
    </message>
    <message>
        <source>If using the %1, please specify the topic of your request as %2 and leave a valid e-mail address for the team to contact you.</source>
        <translation>Если вы используете %1, укажите тему обращения %2 и оставьте действующий адрес эл. почты, чтобы команда могла с вами связаться.</translation>
    </message>
    <message>
        <source>Once the network accepts your node as a master node, the wallet goes on by itself: it creates the order for the validator fee and restarts the node. &quot;Done&quot; shows these steps as they run.</source>
        <translation>Как только сеть примет вашу ноду как мастер-ноду, кошелёк продолжит сам: создаст ордер на комиссию валидатора и перезапустит ноду. «Готово» показывает эти шаги по мере выполнения.</translation>
    </message>
</context>
<context>
    <name>ZyrCreateOrderMasterNode</name>
    <message>
        <source>Create order</source>
        <translation>Создать ордер</translation>
    </message>
    <message>
        <source>Value fee</source>
        <translation>Размер комиссии</translation>
    </message>
    <message>
        <source>Select certificate</source>
        <translation>Выберите сертификат</translation>
    </message>
    <message>
        <source>You must select the certificate that you created when you launched the master node.</source>
        <translation>Выберите сертификат, созданный при запуске мастер-ноды.</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Сертификаты</translation>
    </message>
</context>
<context>
    <name>ZyrCreateResultPanel</name>
    <message>
        <source>Wallet created
successfully!</source>
        <translation>Кошелёк успешно
создан!</translation>
    </message>
    <message>
        <source>Creating wallet error</source>
        <translation>Ошибка создания кошелька</translation>
    </message>
    <message>
        <source>You can now manage your wallets
in &apos;Wallet controls&apos; menu</source>
        <translation>Теперь вы можете управлять кошельками
в меню «Управление кошельками»</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>You can now manage your wallets with the settings button on the wallet page.</source>
        <translation>Теперь кошельками можно управлять кнопкой настроек на странице кошелька.</translation>
    </message>
</context>
<context>
    <name>ZyrCreateWalletForm</name>
    <message>
        <source>Restore wallet</source>
        <translation>Восстановить кошелёк</translation>
    </message>
    <message>
        <source>Create new wallet</source>
        <translation>Создать новый кошелёк</translation>
    </message>
    <message>
        <source>Name of wallet</source>
        <translation>Имя кошелька</translation>
    </message>
    <message>
        <source>Input name of wallet</source>
        <translation>Введите имя кошелька</translation>
    </message>
    <message>
        <source>Amount of signatures</source>
        <translation>Количество подписей</translation>
    </message>
    <message>
        <source>Single signature</source>
        <translation>Одна подпись</translation>
    </message>
    <message>
        <source>Multi signature</source>
        <translation>Мультиподпись</translation>
    </message>
    <message>
        <source>Choose signature type</source>
        <translation>Выберите тип подписи</translation>
    </message>
    <message>
        <source>Add signature</source>
        <translation>Добавить подпись</translation>
    </message>
    <message>
        <source>Remove signature</source>
        <translation>Удалить подпись</translation>
    </message>
    <message>
        <source>Remember the order</source>
        <translation>Запомните порядок</translation>
    </message>
    <message>
        <source>The order of signatures is crucial. Ensure you remember and record this sequence accurately.</source>
        <translation>Порядок подписей имеет решающее значение. Обязательно запомните и точно запишите эту последовательность.</translation>
    </message>
    <message>
        <source>Type of wallet</source>
        <translation>Тип кошелька</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Стандартный</translation>
    </message>
    <message>
        <source>Protected</source>
        <translation>Защищённый</translation>
    </message>
    <message>
        <source>Wallet password</source>
        <translation>Пароль кошелька</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Password (Confirmation)</source>
        <translation>Пароль (подтверждение)</translation>
    </message>
    <message>
        <source>Please switch to English keyboard layout</source>
        <translation>Переключите раскладку клавиатуры на английскую</translation>
    </message>
    <message>
        <source>Recovery method</source>
        <translation>Способ восстановления</translation>
    </message>
    <message>
        <source>24 words</source>
        <translation>24 слова</translation>
    </message>
    <message>
        <source>12 words</source>
        <translation>12 слов</translation>
    </message>
    <message>
        <source>Import from file</source>
        <translation>Импорт из файла</translation>
    </message>
    <message>
        <source>Export to file</source>
        <translation>Экспорт в файл</translation>
    </message>
    <message>
        <source>Wallet Version</source>
        <translation>Версия кошелька</translation>
    </message>
    <message>
        <source>Version 1 (Legacy)</source>
        <translation>Версия 1 (устаревшая)</translation>
    </message>
    <message>
        <source>Version 2 (Enhanced Security)</source>
        <translation>Версия 2 (повышенная защита)</translation>
    </message>
    <message>
        <source>Wallet storage location</source>
        <translation>Место хранения кошелька</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Кошелёк</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Нода</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Напоминание</translation>
    </message>
    <message>
        <source>I understand that if I enter my
password incorrectly, I will not be
able to restore my wallet</source>
        <translation>Я понимаю, что если введу
пароль неверно, то не смогу
восстановить кошелёк</translation>
    </message>
    <message>
        <source>I understand that if I lose my
password, I will not be able to restore 
my wallet</source>
        <translation>Я понимаю, что если потеряю
пароль, то не смогу восстановить 
кошелёк</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Tick the reminder above to go on.</source>
        <translation>Отметьте напоминание выше, чтобы продолжить.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>The name has reached %1 characters, the most a wallet name holds.</source>
        <translation>Имя достигло %1 символов — это наибольшая длина имени кошелька.</translation>
    </message>
    <message>
        <source>At most %1 characters.</source>
        <translation>Не больше %1 символов.</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>Тип подписи</translation>
    </message>
</context>
<context>
    <name>ZyrDamagedFileNotice</name>
    <message>
        <source>Damaged file</source>
        <translation>Повреждённый файл</translation>
    </message>
    <message>
        <source>The settings file could not be read whole. It was kept as %1 and the wallet started with the settings it could read.</source>
        <translation>Файл настроек не удалось прочитать полностью. Он сохранён как %1, и кошелёк запущен с теми настройками, которые удалось прочитать.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read whole, and no copy of it could be kept. The wallet started with the settings it could read.</source>
        <translation>Файл настроек %1 не удалось прочитать полностью, и сохранить его копию не удалось. Кошелёк запущен с теми настройками, которые удалось прочитать.</translation>
    </message>
    <message>
        <source>The transaction queue file could not be read. It was kept as %1 and the wallet started with an empty queue: the operations waiting in it will not be sent.</source>
        <translation>Файл очереди транзакций не удалось прочитать. Он сохранён как %1, и кошелёк запущен с пустой очередью: ожидавшие в ней операции не будут отправлены.</translation>
    </message>
    <message>
        <source>The transaction queue file %1 could not be read and could not be moved aside. The wallet started with an empty queue.</source>
        <translation>Файл очереди транзакций %1 не удалось прочитать и не удалось переместить. Кошелёк запущен с пустой очередью.</translation>
    </message>
    <message>
        <source>The history of removed queue operations could not be read. It was kept as %1 and the wallet started a new history.</source>
        <translation>Историю удалённых из очереди операций не удалось прочитать. Она сохранена как %1, и кошелёк начал новую историю.</translation>
    </message>
    <message>
        <source>The history of removed queue operations (%1) could not be read and could not be moved aside. The wallet started a new history.</source>
        <translation>Историю удалённых из очереди операций (%1) не удалось прочитать и не удалось переместить. Кошелёк начал новую историю.</translation>
    </message>
    <message>
        <source>The list of installed dApps could not be read whole. It was kept as %1 and the wallet started with the dApps it could read.</source>
        <translation>Список установленных dApps не удалось прочитать полностью. Он сохранён как %1, и кошелёк запущен с теми dApps, которые удалось прочитать.</translation>
    </message>
    <message>
        <source>The list of installed dApps (%1) could not be read whole, and no copy of it could be kept. The wallet started with the dApps it could read.</source>
        <translation>Список установленных dApps (%1) не удалось прочитать полностью, и сохранить его копию не удалось. Кошелёк запущен с теми dApps, которые удалось прочитать.</translation>
    </message>
    <message>
        <source>The address book could not be read. It was kept in the settings file under the name %1 and the wallet started with an empty address book.</source>
        <translation>Адресную книгу не удалось прочитать. Она сохранена в файле настроек под именем %1, и кошелёк запущен с пустой адресной книгой.</translation>
    </message>
    <message>
        <source>Changes not stored</source>
        <translation>Изменения не сохранены</translation>
    </message>
    <message>
        <source>Earlier version&apos;s file kept</source>
        <translation>Файл прежней версии сохранён</translation>
    </message>
    <message>
        <source>There is not enough space on the disk to store the wallet&apos;s changes (%1). Nothing was changed in that file: free some space, or changes made now are lost when the wallet ends. Transfers are not queued while they cannot be stored.</source>
        <translation>На диске недостаточно места, чтобы сохранить изменения кошелька (%1). В этом файле ничего не изменено: освободите место, иначе изменения, сделанные сейчас, пропадут при закрытии кошелька. Переводы не ставятся в очередь, пока их нельзя сохранить.</translation>
    </message>
    <message>
        <source>The wallet&apos;s data folder cannot be written to (%1). Changes cannot be stored and are lost when the wallet ends; transfers are not queued while they cannot be stored.</source>
        <translation>В папку данных кошелька нельзя записывать (%1). Изменения не могут быть сохранены и пропадут при закрытии кошелька; переводы не ставятся в очередь, пока их нельзя сохранить.</translation>
    </message>
    <message>
        <source>The wallet could not write %1. Nothing was changed in that file, and the changes are lost when the wallet ends.</source>
        <translation>Кошельку не удалось записать %1. В этом файле ничего не изменено, а изменения пропадут при закрытии кошелька.</translation>
    </message>
    <message>
        <source>A file of an earlier version of the wallet was kept as it was found, as %1. Anything this version could not take over is in that copy only.</source>
        <translation>Файл прежней версии кошелька сохранён в том виде, в каком был найден, как %1. Всё, что эта версия не смогла перенять, есть только в этой копии.</translation>
    </message>
    <message>
        <source>Unfinished save kept</source>
        <translation>Незавершённое сохранение сохранено</translation>
    </message>
    <message>
        <source>A save that was cut off had already written a whole file (a wallet or a key). It was kept as it was, as %1: if the file it was meant to replace is older, this copy holds the newer one. Nothing was deleted.</source>
        <translation>Прерванное сохранение уже записало целый файл (кошелёк или ключ). Он сохранён как есть, как %1: если файл, который он должен был заменить, старее, эта копия содержит более новый. Ничего не удалено.</translation>
    </message>
    <message>
        <source>Files not private</source>
        <translation>Файлы не защищены</translation>
    </message>
    <message>
        <source>The folder %1 is on a disk that cannot keep files private (it does not store file permissions, as on a FAT memory stick). The wallet&apos;s files there are stored, but other users of this computer may be able to read them.</source>
        <translation>Папка %1 находится на диске, который не может защитить файлы (он не хранит права доступа, как флешка с FAT). Файлы кошелька там сохранены, но другие пользователи этого компьютера могут их прочитать.</translation>
    </message>
    <message>
        <source>Newer version&apos;s file kept</source>
        <translation>Сохранён файл более новой версии</translation>
    </message>
    <message>
        <source>A file written by a newer version of the wallet was kept as it was found, as %1, before this version wrote over it. What this version does not know of it is in that copy.</source>
        <translation>Файл, записанный более новой версией кошелька, сохранён в найденном виде как %1, прежде чем эта версия его перезаписала. То, что этой версии неизвестно, есть в этой копии.</translation>
    </message>
</context>
<context>
    <name>ZyrDappsNetworkManager</name>
    <message>
        <source>Not a dApp archive name</source>
        <translation>Недопустимое имя архива dApp</translation>
    </message>
    <message>
        <source>The download path is not a plain file</source>
        <translation>Путь загрузки не является обычным файлом</translation>
    </message>
    <message>
        <source>Failed to open file for writing: %1</source>
        <translation>Не удалось открыть файл для записи: %1</translation>
    </message>
    <message>
        <source>Unexpected reply %1 from the repository</source>
        <translation>Неожиданный ответ %1 от репозитория</translation>
    </message>
    <message>
        <source>Archive larger than the allowed size</source>
        <translation>Архив превышает допустимый размер</translation>
    </message>
    <message>
        <source>The repository sent more than the announced length</source>
        <translation>Репозиторий передал больше заявленного объёма</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>Не удалось записать %1</translation>
    </message>
    <message>
        <source>Transfer ended at %1 of %2 bytes</source>
        <translation>Передача прервана на %1 из %2 байт</translation>
    </message>
    <message numerus="yes">
        <source>Download failed after %n attempts</source>
        <translation>
            <numerusform>Загрузка не удалась после %n попытки</numerusform>
            <numerusform>Загрузка не удалась после %n попыток</numerusform>
            <numerusform>Загрузка не удалась после %n попыток</numerusform>
        </translation>
    </message>
    <message>
        <source>No data from the repository</source>
        <translation>Нет данных из репозитория</translation>
    </message>
</context>
<context>
    <name>ZyrDataFolderCheck</name>
    <message>
        <source>the folder %1 belongs to the user &quot;%2&quot;, not to you: move it away or make it yours (chown), then start again</source>
        <translation>папка %1 принадлежит пользователю «%2», а не вам: переместите её или сделайте своей (chown), затем запустите снова</translation>
    </message>
    <message>
        <source>the folder %1 can be changed by other users (its mode is %2): make it writable by you alone (chmod go-w), then start again</source>
        <translation>папку %1 могут изменять другие пользователи (её права %2): сделайте её доступной для записи только вам (chmod go-w), затем запустите снова</translation>
    </message>
    <message>
        <source>the folder %1 cannot be examined (%2), so whose it is cannot be told</source>
        <translation>папку %1 не удаётся проверить (%2), поэтому нельзя определить, чья она</translation>
    </message>
    <message>
        <source>%1 is not a folder: move it away, then start again</source>
        <translation>%1 — не папка: уберите её, затем запустите снова</translation>
    </message>
    <message>
        <source>the folder %1 belongs to the user &quot;%2&quot;: started as root with another user&apos;s home: start it as that user</source>
        <translation>папка %1 принадлежит пользователю «%2»: программа запущена от root с домашней папкой другого пользователя: запустите её от имени этого пользователя</translation>
    </message>
</context>
<context>
    <name>ZyrDateWorker</name>
    <message>
        <source>Yesterday</source>
        <translation>Вчера</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
</context>
<context>
    <name>ZyrDefaultUIFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Получатель:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Комиссия сервиса:</translation>
    </message>
</context>
<context>
    <name>ZyrDexScreen</name>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>No wallet selected</source>
        <translation>Кошелёк не выбран</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Поддержка</translation>
    </message>
</context>
<context>
    <name>ZyrDiagnosticScreen</name>
    <message>
        <source>Diagnostic data is loading...</source>
        <translation>Загрузка диагностических данных...</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>Last update: </source>
        <translation>Обновлено: </translation>
    </message>
    <message>
        <source>MAC address: </source>
        <translation>MAC-адрес: </translation>
    </message>
    <message>
        <source>System uptime: </source>
        <translation>Время работы системы: </translation>
    </message>
    <message>
        <source>Wallet uptime: </source>
        <translation>Время работы кошелька: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>Загрузка ЦП: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Использование памяти: </translation>
    </message>
    <message>
        <source>Memory: </source>
        <translation>Память: </translation>
    </message>
    <message>
        <source>Memory free: </source>
        <translation>Свободно памяти: </translation>
    </message>
    <message>
        <source>Node version: </source>
        <translation>Версия ноды: </translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Время работы ноды: </translation>
    </message>
    <message>
        <source>Node status: </source>
        <translation>Статус ноды: </translation>
    </message>
    <message>
        <source>Node RSS: </source>
        <translation>RSS ноды: </translation>
    </message>
    <message>
        <source>Log size: </source>
        <translation>Размер лога: </translation>
    </message>
    <message>
        <source>DB size: </source>
        <translation>Размер БД: </translation>
    </message>
    <message>
        <source>Chain size: </source>
        <translation>Размер цепочки: </translation>
    </message>
    <message>
        <source>The node&apos;s diagnostic tool on this computer does not answer. The wallet keeps trying; check that the tool is installed and running.</source>
        <translation>Диагностический инструмент ноды на этом компьютере не отвечает. Кошелёк продолжает попытки; проверьте, что инструмент установлен и запущен.</translation>
    </message>
</context>
<context>
    <name>ZyrDiagnosticTopPanel</name>
    <message>
        <source>System information:</source>
        <translation>Сведения о системе:</translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>Время работы ноды: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>Использование памяти: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>Загрузка ЦП: </translation>
    </message>
    <message>
        <source>Diagtool is connected. Data sharing is in progress.</source>
        <translation>Diagtool подключён. Выполняется передача данных.</translation>
    </message>
    <message>
        <source>Diagtool is not connected. The data will not be updated.</source>
        <translation>Diagtool не подключён. Данные не будут обновляться.</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
    <message>
        <source>Send System Information</source>
        <translation>Отправить сведения о системе</translation>
    </message>
</context>
<context>
    <name>ZyrExportPopup</name>
    <message>
        <source>Vorteline node logs</source>
        <translation>Логи ноды Vorteline</translation>
    </message>
    <message>
        <source>Wallet logs</source>
        <translation>Логи кошелька</translation>
    </message>
    <message>
        <source>Logs exported</source>
        <translation>Логи экспортированы</translation>
    </message>
    <message>
        <source>Fail exported logs</source>
        <translation>Ошибка экспорта логов</translation>
    </message>
    <message>
        <source>Export failure logs</source>
        <translation>Экспорт логов сбоев</translation>
    </message>
    <message>
        <source>Select type of logs</source>
        <translation>Выберите тип логов</translation>
    </message>
    <message>
        <source>Export </source>
        <translation>Экспорт </translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <source>Log files (*.log)</source>
        <translation>Файлы логов (*.log)</translation>
    </message>
</context>
<context>
    <name>ZyrFiles</name>
    <message>
        <source>There is not enough space on the disk. Nothing was changed.</source>
        <translation>На диске недостаточно места. Ничего не изменено.</translation>
    </message>
    <message>
        <source>The folder cannot be written to. Nothing was changed.</source>
        <translation>В папку нельзя записывать. Ничего не изменено.</translation>
    </message>
    <message>
        <source>The file could not be written (%1). Nothing was changed.</source>
        <translation>Не удалось записать файл (%1). Ничего не изменено.</translation>
    </message>
    <message>
        <source>The file could not be written whole (%1); it may hold part of the change.</source>
        <translation>Файл не удалось записать полностью (%1); в нём может остаться часть изменения.</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryRightPanel</name>
    <message>
        <source>All statuses</source>
        <translation>Все статусы</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Ожидание</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Отправлено</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Получено</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Всё время</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Вчера</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Последняя неделя</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Сети</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Status filter</source>
        <translation>Фильтр по статусу</translation>
    </message>
    <message>
        <source>Period filter</source>
        <translation>Фильтр по периоду</translation>
    </message>
    <message>
        <source>Network filter</source>
        <translation>Фильтр по сети</translation>
    </message>
    <message>
        <source>Error or declined</source>
        <translation>Ошибка или отклонено</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryRightPanelInfoTx</name>
    <message>
        <source>Transaction details</source>
        <translation>Сведения о транзакции</translation>
    </message>
    <message>
        <source>Close the transaction details</source>
        <translation>Закрыть сведения о транзакции</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryScreen</name>
    <message>
        <source>Shows the transaction&apos;s details</source>
        <translation>Показывает подробности транзакции</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Время:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Значение скопировано</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Обозреватель</translation>
    </message>
    <message>
        <source>Scroll down to load more...</source>
        <translation>Прокрутите вниз, чтобы загрузить ещё...</translation>
    </message>
    <message>
        <source>History data loading...</source>
        <translation>Загрузка истории...</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Всё время</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Вчера</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Последняя неделя</translation>
    </message>
    <message>
        <source>Timestamp: </source>
        <translation>Время: </translation>
    </message>
    <message>
        <source>There are no transactions yet</source>
        <translation>Транзакций пока нет</translation>
    </message>
    <message>
        <source>History loading...</source>
        <translation>Загрузка истории...</translation>
    </message>
    <message>
        <source>Loading the oldest entries...</source>
        <translation>Загрузка самых старых записей...</translation>
    </message>
    <message>
        <source>Go to the oldest</source>
        <translation>К самым старым</translation>
    </message>
    <message>
        <source>Copy the amount</source>
        <translation>Копировать сумму</translation>
    </message>
    <message>
        <source>Copy the exchanged amount</source>
        <translation>Копировать обменянную сумму</translation>
    </message>
    <message>
        <source>Remove from the queue</source>
        <translation>Удалить из очереди</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Открыть в обозревателе</translation>
    </message>
    <message>
        <source>Period filter</source>
        <translation>Фильтр по периоду</translation>
    </message>
    <message numerus="yes">
        <source>%n operation(s) waiting in the queue to go out</source>
        <translation>
            <numerusform>%n операция ждёт отправки в очереди</numerusform>
            <numerusform>%n операции ждут отправки в очереди</numerusform>
            <numerusform>%n операций ждут отправки в очереди</numerusform>
        </translation>
    </message>
    <message>
        <source>No transactions match the filter</source>
        <translation>Нет транзакций, подходящих под фильтр</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Скрыть</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTab</name>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Транзакции</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>Search transactions</source>
        <translation>Поиск транзакций</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTexts</name>
    <message>
        <source>Sent</source>
        <translation>Отправлено</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Получено</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Ожидание</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>В очереди</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Отклонено</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Обмен</translation>
    </message>
    <message>
        <source>Order create</source>
        <translation>Создание ордера</translation>
    </message>
    <message>
        <source>Order cancel</source>
        <translation>Отмена ордера</translation>
    </message>
    <message>
        <source>Poll Create</source>
        <translation>Создание опроса</translation>
    </message>
    <message>
        <source>Poll Vote</source>
        <translation>Голос в опросе</translation>
    </message>
    <message>
        <source>Vote</source>
        <translation>Голосование</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>fee: </source>
        <translation>комиссия: </translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Хеш</translation>
    </message>
    <message>
        <source>TX hash</source>
        <translation>Хеш транзакции</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>Хеш скопирован</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>TX status</source>
        <translation>Статус транзакции</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>From</source>
        <translation>От</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Кому</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Токен</translation>
    </message>
    <message>
        <source>Sent to exchange</source>
        <translation>Отправлено на обмен</translation>
    </message>
    <message>
        <source>Received from exchange</source>
        <translation>Получено с обмена</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Deposited</source>
        <translation>Внесено</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>Сжигание</translation>
    </message>
    <message>
        <source>Validator fee</source>
        <translation>Комиссия валидатора</translation>
    </message>
    <message>
        <source>Network fee</source>
        <translation>Комиссия сети</translation>
    </message>
    <message>
        <source>Service fee</source>
        <translation>Комиссия сервиса</translation>
    </message>
    <message>
        <source>Total fee</source>
        <translation>Общая комиссия</translation>
    </message>
    <message>
        <source>Atom</source>
        <translation>Атом</translation>
    </message>
    <message>
        <source>Atom copied</source>
        <translation>Атом скопирован</translation>
    </message>
    <message>
        <source>Network fee: </source>
        <translation>Комиссия сети: </translation>
    </message>
    <message>
        <source>Validator fee: </source>
        <translation>Комиссия валидатора: </translation>
    </message>
    <message>
        <source>Service fee: </source>
        <translation>Комиссия сервиса: </translation>
    </message>
    <message>
        <source>Total fee: </source>
        <translation>Общая комиссия: </translation>
    </message>
    <message>
        <source>Deposited: </source>
        <translation>Внесено: </translation>
    </message>
    <message>
        <source>Burning: </source>
        <translation>Сжигание: </translation>
    </message>
    <message>
        <source>no fee: nothing was sent</source>
        <translation>без комиссии: ничего не отправлено</translation>
    </message>
    <message>
        <source>Not confirmed: the node does not answer</source>
        <translation>Не подтверждено: нода не отвечает</translation>
    </message>
    <message>
        <source>none: nothing was sent</source>
        <translation>нет: ничего не отправлено</translation>
    </message>
    <message>
        <source>no fee was charged</source>
        <translation>комиссия не списана</translation>
    </message>
    <message>
        <source>Not confirmed: the node answers with an error (&quot;%1&quot;)</source>
        <translation>Не подтверждено: нода отвечает ошибкой («%1»)</translation>
    </message>
    <message>
        <source>none: no fee was charged</source>
        <translation>нет: комиссия не списана</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTopPanel</name>
    <message>
        <source>All statuses</source>
        <translation>Все статусы</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Ожидание</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Отправлено</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Получено</translation>
    </message>
    <message>
        <source>Status filter</source>
        <translation>Фильтр по статусу</translation>
    </message>
    <message>
        <source>Error or declined</source>
        <translation>Ошибка или отклонено</translation>
    </message>
</context>
<context>
    <name>ZyrImageFiles</name>
    <message>
        <source>File not found: %1</source>
        <translation>Файл не найден: %1</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a FIFO, a socket, a device or a folder), so it was not read. Choose an image file.</source>
        <translation>%1 — не обычный файл (FIFO, сокет, устройство или папка), поэтому он не прочитан. Выберите файл изображения.</translation>
    </message>
    <message>
        <source>Image file is too large (over %1 MiB): %2</source>
        <translation>Файл изображения слишком большой (более %1 MiB): %2</translation>
    </message>
    <message>
        <source>Image is too large (over %1 megapixels): %2</source>
        <translation>Изображение слишком большое (более %1 мегапикселей): %2</translation>
    </message>
    <message>
        <source>Failed to load image: %1</source>
        <translation>Не удалось загрузить изображение: %1</translation>
    </message>
    <message>
        <source>The image %1 could not be read: %2</source>
        <translation>Не удалось прочитать изображение %1: %2</translation>
    </message>
</context>
<context>
    <name>ZyrIsMasterNodeScreen</name>
    <message>
        <source>Status:</source>
        <translation>Статус:</translation>
    </message>
    <message>
        <source>Master Node is not active</source>
        <translation>Мастер-нода неактивна</translation>
    </message>
    <message>
        <source>Public key:</source>
        <translation>Открытый ключ:</translation>
    </message>
    <message>
        <source>Node address:</source>
        <translation>Адрес ноды:</translation>
    </message>
    <message>
        <source>Node IP:</source>
        <translation>IP ноды:</translation>
    </message>
    <message>
        <source>Node port:</source>
        <translation>Порт ноды:</translation>
    </message>
    <message>
        <source>Stake amount:</source>
        <translation>Сумма стейка:</translation>
    </message>
    <message>
        <source>Transaction hash of stake:</source>
        <translation>Хеш транзакции стейка:</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet address:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Stake wallet name:</source>
        <translation>Имя кошелька стейка:</translation>
    </message>
    <message>
        <source>Stake wallet address:</source>
        <translation>Адрес кошелька стейка:</translation>
    </message>
    <message>
        <source>Availability of order:</source>
        <translation>Доступность ордера:</translation>
    </message>
    <message>
        <source>Node presence in list:</source>
        <translation>Нода в списке:</translation>
    </message>
    <message>
        <source>Node weight:</source>
        <translation>Вес ноды:</translation>
    </message>
    <message>
        <source>Node status:</source>
        <translation>Статус ноды:</translation>
    </message>
    <message>
        <source>Blocks signed:</source>
        <translation>Подписано блоков:</translation>
    </message>
    <message>
        <source>Total Rewards:</source>
        <translation>Всего наград:</translation>
    </message>
    <message>
        <source>Total Blocks in the Network:</source>
        <translation>Всего блоков в сети:</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>Мастер-нода</translation>
    </message>
    <message>
        <source>Copy node info</source>
        <translation>Копировать данные ноды</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Значение скопировано</translation>
    </message>
    <message>
        <source>Validator</source>
        <translation>Валидатор</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Копировать: %1</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsList</name>
    <message>
        <source>There are no transactions yet</source>
        <translation>Транзакций пока нет</translation>
    </message>
    <message>
        <source>Timestamp: </source>
        <translation>Время: </translation>
    </message>
    <message>
        <source>fee: </source>
        <translation>комиссия: </translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Обозреватель</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>Offline: the last known entries</source>
        <translation>Нет связи: последние известные записи</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Открыть в обозревателе</translation>
    </message>
    <message>
        <source>Dismiss all failed</source>
        <translation>Убрать все неудачные</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsMasterNode</name>
    <message>
        <source>Last actions</source>
        <translation>Последние действия</translation>
    </message>
    <message>
        <source>Last Actions data loading...</source>
        <translation>Загрузка последних действий...</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Отклонено</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Время:</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsScreen</name>
    <message>
        <source>Last Actions data loading...</source>
        <translation>Загрузка последних действий...</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>There are no transactions yet</source>
        <translation>Транзакций пока нет</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>Время:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Значение скопировано</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Обозреватель</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>Offline: the last known entries</source>
        <translation>Нет связи: последние известные записи</translation>
    </message>
    <message>
        <source>Refresh the last actions</source>
        <translation>Обновить последние действия</translation>
    </message>
    <message>
        <source>Copy the amount</source>
        <translation>Копировать сумму</translation>
    </message>
    <message>
        <source>Copy the exchanged amount</source>
        <translation>Копировать обменянную сумму</translation>
    </message>
    <message>
        <source>Remove from the queue</source>
        <translation>Удалить из очереди</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>Открыть в обозревателе</translation>
    </message>
    <message>
        <source>Dismiss all failed</source>
        <translation>Убрать все неудачные</translation>
    </message>
</context>
<context>
    <name>ZyrLoaderMasterNodeRightPanel</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
</context>
<context>
    <name>ZyrLogsRightPanel</name>
    <message>
        <source>Command History</source>
        <translation>История команд</translation>
    </message>
    <message>
        <source>Refresh history</source>
        <translation>Обновить историю</translation>
    </message>
    <message>
        <source>Recent command executions</source>
        <translation>Недавно выполненные команды</translation>
    </message>
    <message>
        <source>No command history yet</source>
        <translation>История команд пока пуста</translation>
    </message>
    <message>
        <source>Commands will appear here as they execute</source>
        <translation>Здесь будут отображаться выполняемые команды</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Ожидание</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> мс</translation>
    </message>
</context>
<context>
    <name>ZyrLogsScreen</name>
    <message>
        <source>Logs data loading...</source>
        <translation>Загрузка логов...</translation>
    </message>
    <message>
        <source>Wallet logs</source>
        <translation>Логи кошелька</translation>
    </message>
    <message>
        <source>Vorteline node logs</source>
        <translation>Логи ноды Vorteline</translation>
    </message>
    <message>
        <source>Pause updates</source>
        <translation>Пауза обновлений</translation>
    </message>
    <message>
        <source>Resume updates</source>
        <translation>Возобновить обновления</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Скопировано в буфер обмена</translation>
    </message>
    <message>
        <source>Copy the line</source>
        <translation>Копировать строку</translation>
    </message>
</context>
<context>
    <name>ZyrLogsTopPanel</name>
    <message>
        <source>Export failure logs</source>
        <translation>Экспорт логов сбоев</translation>
    </message>
    <message>
        <source>Export failure logs to file</source>
        <translation>Экспорт логов сбоев в файл</translation>
    </message>
</context>
<context>
    <name>ZyrMainApplicationWindow</name>
    <message>
        <source>Vorteline website</source>
        <translation>Сайт Vorteline</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Кошелёк</translation>
    </message>
    <message>
        <source>DEX OLD</source>
        <translation>DEX (старый)</translation>
    </message>
    <message>
        <source>DEX</source>
        <translation>DEX</translation>
    </message>
    <message>
        <source>TX explorer</source>
        <translation>Транзакции</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Токены</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Сертификаты</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Ордера</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Консоль</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Логи</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>Мастер-нода</translation>
    </message>
    <message>
        <source>dApps</source>
        <translation>dApp</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>On this system the node is installed outside the wallet; no installer is offered here.</source>
        <translation>В этой системе нода устанавливается отдельно от кошелька; установщик здесь не предлагается.</translation>
    </message>
    <message>
        <source>Node latest supported version is installed</source>
        <translation>Установлена последняя поддерживаемая версия ноды</translation>
    </message>
    <message>
        <source>You&apos;re using the most up-to-date version of node.</source>
        <translation>Вы используете самую свежую версию ноды.</translation>
    </message>
    <message>
        <source>Current node version is unsupported</source>
        <translation>Текущая версия ноды не поддерживается</translation>
    </message>
    <message>
        <source>Incompatible node version</source>
        <translation>Несовместимая версия ноды</translation>
    </message>
    <message>
        <source>Node new version is available</source>
        <translation>Доступна новая версия ноды</translation>
    </message>
    <message>
        <source>Vorteline node is missing</source>
        <translation>Нода Vorteline отсутствует</translation>
    </message>
    <message>
        <source>Your device is missing vorteline-node. Click &quot;Download&quot; to download the latest supported version, or switch to the Remote or Light mode.</source>
        <translation>На вашем устройстве отсутствует vorteline-node. Нажмите «Скачать», чтобы загрузить последнюю поддерживаемую версию, или переключитесь в удалённый или лёгкий режим.</translation>
    </message>
    <message>
        <source>No vorteline-node was found on this computer.</source>
        <translation>На этом компьютере не найдена vorteline-node.</translation>
    </message>
    <message>
        <source>Install the node with your system&apos;s tools, or switch to the Remote or Light mode.</source>
        <translation>Установите ноду средствами системы или переключитесь в удалённый или лёгкий режим.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Downgrade</source>
        <translation>Откатить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Switch mode</source>
        <translation>Сменить режим</translation>
    </message>
    <message>
        <source>Local node</source>
        <translation>Локальная нода</translation>
    </message>
    <message>
        <source>Remote node</source>
        <translation>Удалённая нода</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>Лёгкий режим</translation>
    </message>
    <message>
        <source>Lost connection to the Node. Reconnecting...</source>
        <translation>Потеряно подключение к ноде. Повторное подключение...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Wallet update</source>
        <translation>Обновление кошелька</translation>
    </message>
    <message>
        <source>Duplicate wallets</source>
        <translation>Дубликаты кошельков</translation>
    </message>
    <message>
        <source>Current version: </source>
        <translation>Текущая версия: </translation>
    </message>
    <message>
        <source>Last version: </source>
        <translation>Последняя версия: </translation>
    </message>
    <message>
        <source>You have the latest version installed.</source>
        <translation>У вас установлена последняя версия.</translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation>Запрос на подключение</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Успешно</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Отменён</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Транзакции</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Веб</translation>
    </message>
    <message>
        <source>Vorteline Wallet</source>
        <translation>Vorteline Wallet</translation>
    </message>
    <message>
        <source>Confirm Transaction</source>
        <translation>Подтверждение транзакции</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>Duplicate wallets: </source>
        <translation>Дубликаты кошельков: </translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Сети</translation>
    </message>
    <message>
        <source>Connected dApps</source>
        <translation>Подключённые dApp</translation>
    </message>
    <message>
        <source>dApp Request</source>
        <translation>Запрос dApp</translation>
    </message>
    <message>
        <source>State: </source>
        <translation>Состояние: </translation>
    </message>
    <message>
        <source>Active links: </source>
        <translation>Активные связи: </translation>
    </message>
    <message>
        <source> of </source>
        <translation> из </translation>
    </message>
    <message>
        <source>Sync network</source>
        <translation>Синхронизация сети</translation>
    </message>
    <message>
        <source>Your current node version %1 is not compatible. Please update to the latest supported version to continue.</source>
        <translation>Текущая версия ноды %1 несовместима. Чтобы продолжить, обновите её до последней поддерживаемой версии.</translation>
    </message>
    <message>
        <source>You&apos;re using version %1, which isn&apos;t tested with this application and may cause issues.</source>
        <translation>Вы используете версию %1, которая не тестировалась с этим приложением и может вызывать проблемы.</translation>
    </message>
    <message>
        <source>Downgrade to a compatible version?</source>
        <translation>Перейти на совместимую версию?</translation>
    </message>
    <message>
        <source>You&apos;re using version %1. Version %2 is now available!</source>
        <translation>Вы используете версию %1. Доступна версия %2!</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Подключение отклонено</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Кошельки</translation>
    </message>
    <message>
        <source>Current wallet</source>
        <translation>Текущий кошелёк</translation>
    </message>
    <message>
        <source>dApp connections</source>
        <translation>Подключения dApp</translation>
    </message>
    <message>
        <source>The dApp could not be loaded. It may be corrupted or incompatible.</source>
        <translation>Не удалось загрузить dApp. Возможно, он повреждён или несовместим.</translation>
    </message>
    <message>
        <source>Connection to the node</source>
        <translation>Соединение с нодой</translation>
    </message>
</context>
<context>
    <name>ZyrMainMasterNodeScreen</name>
    <message>
        <source>What is needed to set up a master node?</source>
        <translation>Что нужно для настройки мастер-ноды?</translation>
    </message>
    <message>
        <source>— A machine that will stay running 24/7</source>
        <translation>— Компьютер, работающий круглосуточно</translation>
    </message>
    <message>
        <source>A home PC, a VPS or a Raspberry Pi will be suitable.
A mechanism has been developed to track the participation of master nodes in the consensus, which takes into account inaccessible nodes at the time of voting. Despite this, your node must be online 24/7, otherwise it will not earn validators fees.</source>
        <translation>Подойдёт домашний ПК, VPS или Raspberry Pi.
Разработан механизм отслеживания участия мастер-нод в консенсусе, учитывающий недоступные на момент голосования ноды. Несмотря на это, ваша нода должна быть в сети круглосуточно, иначе она не будет получать комиссии валидатора.</translation>
    </message>
    <message>
        <source>— A public IP address</source>
        <translation>— Публичный IP-адрес</translation>
    </message>
    <message>
        <source>While it is possible to use a private IP address, this will complicate the maintenance process. In the case of a private one, tracking of IP address changes will be required, as well as timely updates to the public node list. Otherwise, the node will not participate in consensus and will not earn validators fees.</source>
        <translation>Использовать частный IP-адрес можно, но это усложнит обслуживание. В случае частного адреса потребуется отслеживать изменения IP-адреса и своевременно обновлять публичный список нод. В противном случае нода не будет участвовать в консенсусе и не будет получать комиссии валидатора.</translation>
    </message>
    <message>
        <source>— IPv4 protocol</source>
        <translation>— Протокол IPv4</translation>
    </message>
    <message>
        <source>The option to use an IP address with IPv6 protocol will be implemented in the future.</source>
        <translation>Возможность использовать IP-адрес с протоколом IPv6 появится в будущем.</translation>
    </message>
    <message>
        <source>— Your wallet balance must have</source>
        <translation>— На балансе кошелька должно быть</translation>
    </message>
    <message>
        <source>Start Master Node</source>
        <translation>Запустить мастер-ноду</translation>
    </message>
    <message>
        <source>A registration is under way: follow it, retry or cancel it in its panel.</source>
        <translation>Идёт регистрация: следите за ней, повторите или отмените её в её панели.</translation>
    </message>
    <message>
        <source>No node is installed on this computer, and a Master Node runs on one: install the node, then start here.</source>
        <translation>На этом компьютере не установлена нода, а мастер-нода работает на ней: установите ноду и затем запустите здесь.</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodeNotFoundPopup</name>
    <message>
        <source>Master Node Not Found</source>
        <translation>Мастер-нода не найдена</translation>
    </message>
    <message>
        <source>Your master node was not found in the list of master nodes. This may indicate that the node is inactive or has been removed from the network.

If you did not request this action, please contact technical support.</source>
        <translation>Ваша мастер-нода не найдена в списке мастер-нод. Возможно, нода неактивна или удалена из сети.

Если вы не запрашивали это действие, обратитесь в техническую поддержку.</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Адрес:</translation>
    </message>
    <message>
        <source>TX hash:</source>
        <translation>Хеш транзакции:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>Значение скопировано</translation>
    </message>
    <message>
        <source>Delete Master Node</source>
        <translation>Удалить мастер-ноду</translation>
    </message>
    <message>
        <source>Copy the TX hash</source>
        <translation>Копировать хеш транзакции</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodePage</name>
    <message>
        <source>Success</source>
        <translation>Успешно</translation>
    </message>
    <message>
        <source>Not a success</source>
        <translation>Неуспешно</translation>
    </message>
    <message>
        <source>Order created</source>
        <translation>Ордер создан</translation>
    </message>
    <message>
        <source>Not created</source>
        <translation>Не создан</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodeScreen</name>
    <message>
        <source>Checking %1... %2/%3</source>
        <translation>Проверка %1... %2/%3</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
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
        <translation>Неверный путь к сертификату</translation>
    </message>
    <message>
        <source>Invalid source or destination path</source>
        <translation>Неверный исходный путь или путь назначения</translation>
    </message>
    <message>
        <source>Source certificate file does not exist</source>
        <translation>Исходный файл сертификата не существует</translation>
    </message>
    <message>
        <source>Cannot create destination directory</source>
        <translation>Не удалось создать папку назначения</translation>
    </message>
    <message>
        <source>Destination file already exists</source>
        <translation>Файл назначения уже существует</translation>
    </message>
    <message>
        <source>Failed to copy certificate</source>
        <translation>Не удалось скопировать сертификат</translation>
    </message>
    <message>
        <source>The certificate name is not specified.</source>
        <translation>Имя сертификата не указано.</translation>
    </message>
    <message>
        <source>Certificate name already exists</source>
        <translation>Сертификат с таким именем уже существует</translation>
    </message>
</context>
<context>
    <name>ZyrModuleDex</name>
    <message>
        <source>Error. Network not found</source>
        <translation>Ошибка. Сеть не найдена</translation>
    </message>
    <message>
        <source>Error. The Network and the Validate fee have different ticker</source>
        <translation>Ошибка. У сети и комиссии валидатора разные тикеры</translation>
    </message>
    <message>
        <source>Error. It is not possible to pay fees</source>
        <translation>Ошибка. Оплата комиссий невозможна</translation>
    </message>
    <message>
        <source>Error. It is not possible to pay</source>
        <translation>Ошибка. Оплата невозможна</translation>
    </message>
</context>
<context>
    <name>ZyrModuleDexLightPanel</name>
    <message>
        <source>Error. Enter the amount and the rate as numbers</source>
        <translation>Ошибка. Введите количество и курс числами</translation>
    </message>
</context>
<context>
    <name>ZyrModuleMasterNode</name>
    <message>
        <source>false</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>true</source>
        <translation>да</translation>
    </message>
    <message>
        <source>active</source>
        <translation>активна</translation>
    </message>
    <message>
        <source>no active</source>
        <translation>неактивна</translation>
    </message>
</context>
<context>
    <name>ZyrModuleQrScanner</name>
    <message>
        <source>QR code does not contain a valid wallet address</source>
        <translation>QR-код не содержит корректного адреса кошелька</translation>
    </message>
</context>
<context>
    <name>ZyrModuleSrvDex</name>
    <message>
        <source>Failed to get pairs data</source>
        <translation>Не удалось получить данные о парах</translation>
    </message>
    <message>
        <source>Missing required parameters</source>
        <translation>Отсутствуют обязательные параметры</translation>
    </message>
    <message>
        <source>Empty response from node</source>
        <translation>Пустой ответ от ноды</translation>
    </message>
    <message>
        <source>The node did not accept the transaction</source>
        <translation>Нода не приняла транзакцию</translation>
    </message>
</context>
<context>
    <name>ZyrModuleWallet</name>
    <message>
        <source>No seed phrase or recovery file</source>
        <translation>Нет сид-фразы или файла восстановления</translation>
    </message>
    <message>
        <source>Remove error</source>
        <translation>Ошибка удаления</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>Комиссия не найдена</translation>
    </message>
    <message>
        <source>Transfer error</source>
        <translation>Ошибка перевода</translation>
    </message>
    <message>
        <source>Invalid amount</source>
        <translation>Недопустимая сумма</translation>
    </message>
    <message>
        <source>Invalid amount: at most %1 digits after the decimal point</source>
        <translation>Неверная сумма: не больше %1 знаков после десятичной точки</translation>
    </message>
</context>
<context>
    <name>ZyrModuleWeb3</name>
    <message>
        <source>This connection request is no longer waiting (the dApp sent newer ones, or it went away). Connect again from the dApp.</source>
        <translation>Этот запрос на подключение больше не ожидает ответа (dApp отправило более новые или отключилось). Подключитесь снова из dApp.</translation>
    </message>
    <message>
        <source>The site stopped waiting: nothing was sent</source>
        <translation>Сайт перестал ждать: ничего не отправлено</translation>
    </message>
    <message>
        <source>%1 stopped waiting: nothing was sent</source>
        <translation>%1 перестал ждать: ничего не отправлено</translation>
    </message>
    <message>
        <source>The site stopped waiting: it was not connected</source>
        <translation>Сайт перестал ждать: он не подключён</translation>
    </message>
    <message>
        <source>%1 stopped waiting: it was not connected</source>
        <translation>%1 перестал ждать: сайт не подключён</translation>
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
        <translation>Кроссчейн-мост для сети Vorteline</translation>
    </message>
    <message>
        <source>Vorteline WebDex</source>
        <translation>Vorteline WebDex</translation>
    </message>
    <message>
        <source>Decentralized exchange for Vorteline Network</source>
        <translation>Децентрализованная биржа для сети Vorteline</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be the name of a dApp.</source>
        <translation>«%1» не может быть именем dApp.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Файл не читается.</translation>
    </message>
    <message>
        <source>The file is not a zip archive, or it is empty.</source>
        <translation>Файл не является zip-архивом или пуст.</translation>
    </message>
    <message>
        <source>The archive holds &quot;%1&quot; outside the folder &quot;%2&quot;: every entry of the dApp %3 must lie under %2.</source>
        <translation>Архив содержит «%1» вне папки «%2»: все записи dApp %3 должны лежать в %2.</translation>
    </message>
    <message>
        <source>Something named &quot;%1&quot; that is not a dApp&apos;s folder is in the dApps folder.</source>
        <translation>В папке dApps есть «%1», но это не папка dApp.</translation>
    </message>
    <message>
        <source>The archive cannot be unpacked: %1.</source>
        <translation>Архив не распаковывается: %1.</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>неизвестная ошибка</translation>
    </message>
    <message>
        <source>A dApp named &quot;%1&quot; is already listed.</source>
        <translation>dApp с именем «%1» уже есть в списке.</translation>
    </message>
</context>
<context>
    <name>ZyrModulesController</name>
    <message>
        <source>Confirmation Required</source>
        <translation>Требуется подтверждение</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Кошелёк</translation>
    </message>
    <message>
        <source>Please review and confirm the operation</source>
        <translation>Проверьте и подтвердите операцию</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppOverlay</name>
    <message>
        <source>Native dApp</source>
        <translation>Нативное dApp</translation>
    </message>
    <message>
        <source>Loading %1...</source>
        <translation>Загрузка %1...</translation>
    </message>
    <message>
        <source>Failed to load dApp</source>
        <translation>Не удалось загрузить dApp</translation>
    </message>
    <message>
        <source>The dApp could not be loaded. It may be corrupted or incompatible.</source>
        <translation>Не удалось загрузить dApp. Возможно, он повреждён или несовместим.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppSettingsMenu</name>
    <message>
        <source>Run</source>
        <translation>Запустить</translation>
    </message>
    <message>
        <source>Activate dApp</source>
        <translation>Активировать dApp</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <source>Deactivate dApp</source>
        <translation>Деактивировать dApp</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Delete dApp</source>
        <translation>Удалить dApp</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppsFilterRow</name>
    <message>
        <source>Native dApps filter</source>
        <translation>Фильтр нативных dApp</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Проверено</translation>
    </message>
    <message>
        <source>Unverified</source>
        <translation>Не проверено</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Обе</translation>
    </message>
</context>
<context>
    <name>ZyrNetworksPanel</name>
    <message>
        <source>Local node</source>
        <translation>Локальная нода</translation>
    </message>
    <message>
        <source>Remote node</source>
        <translation>Удалённая нода</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>Лёгкий режим</translation>
    </message>
    <message>
        <source>State: </source>
        <translation>Состояние: </translation>
    </message>
    <message>
        <source>Target state: </source>
        <translation>Целевое состояние: </translation>
    </message>
    <message>
        <source>Active links: </source>
        <translation>Активные связи: </translation>
    </message>
    <message>
        <source> of </source>
        <translation> из </translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>Адрес: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Обработка...</translation>
    </message>
    <message>
        <source>Sync network</source>
        <translation>Синхронизация сети</translation>
    </message>
    <message>
        <source>Earlier networks</source>
        <translation>Предыдущие сети</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Копировать адрес в сети %1</translation>
    </message>
    <message>
        <source>Later networks</source>
        <translation>Следующие сети</translation>
    </message>
</context>
<context>
    <name>ZyrNodeAddFormatter</name>
    <message>
        <source>Action:</source>
        <translation>Действие:</translation>
    </message>
    <message>
        <source>Add this node to the node list of %1</source>
        <translation>Добавить эту ноду в список нод сети %1</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Команда:</translation>
    </message>
    <message>
        <source>Add Node</source>
        <translation>Добавить ноду</translation>
    </message>
</context>
<context>
    <name>ZyrNodeModePopup</name>
    <message>
        <source>Select Node mode</source>
        <translation>Выберите режим ноды</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Локальный</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Удалённый</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Лёгкий</translation>
    </message>
    <message>
        <source>: Operate node locally (may require installation)</source>
        <translation>: работа с нодой локально (может потребоваться установка)</translation>
    </message>
    <message>
        <source>: Operate node remotely</source>
        <translation>: работа с удалённой нодой</translation>
    </message>
    <message>
        <source>: Working with public RPC nodes</source>
        <translation>: работа с публичными RPC-нодами</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Ордера</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>Мастер-нода</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Консоль</translation>
    </message>
    <message>
        <source>• %1 tab is not supported</source>
        <translation>• Вкладка «%1» не поддерживается</translation>
    </message>
    <message>
        <source>You can change the mode in the settings menu</source>
        <translation>Режим можно изменить в меню настроек</translation>
    </message>
    <message>
        <source>RPC node address</source>
        <translation>Адрес RPC-ноды</translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation>Больше не спрашивать</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>This is a public node&apos;s address. Remote mode needs a node you trust; choose Light mode to use public nodes.</source>
        <translation>Это адрес публичной ноды. Для удалённого режима нужна нода, которой вы доверяете; чтобы использовать публичные ноды, выберите лёгкий режим.</translation>
    </message>
    <message>
        <source>The address could not be used.</source>
        <translation>Этот адрес нельзя использовать.</translation>
    </message>
    <message>
        <source>Node mode</source>
        <translation>Режим ноды</translation>
    </message>
</context>
<context>
    <name>ZyrNodeRestartFormatter</name>
    <message>
        <source>Action:</source>
        <translation>Действие:</translation>
    </message>
    <message>
        <source>Meanwhile:</source>
        <translation>Тем временем:</translation>
    </message>
    <message>
        <source>Restart the node?</source>
        <translation>Перезапустить ноду?</translation>
    </message>
    <message>
        <source>Stop the node on this computer and start it again</source>
        <translation>Остановить ноду на этом компьютере и запустить её снова</translation>
    </message>
    <message>
        <source>The wallet cannot reach the node until it is back; it reconnects by itself.</source>
        <translation>Пока нода не вернётся, кошелёк не сможет к ней подключиться; затем переподключится сам.</translation>
    </message>
</context>
<context>
    <name>ZyrNodeSettingsPanel</name>
    <message>
        <source>Go online at start</source>
        <translation>Выходить в сеть при запуске</translation>
    </message>
    <message>
        <source>Debug mode</source>
        <translation>Режим отладки</translation>
    </message>
    <message>
        <source>Detailed command log</source>
        <translation>Подробный лог команд</translation>
    </message>
    <message>
        <source>RPC server</source>
        <translation>RPC-сервер</translation>
    </message>
    <message>
        <source>RPC server address</source>
        <translation>Адрес RPC-сервера</translation>
    </message>
    <message>
        <source>Notification address</source>
        <translation>Адрес уведомлений</translation>
    </message>
    <message>
        <source>Node settings</source>
        <translation>Настройки ноды</translation>
    </message>
    <message>
        <source>No configuration of a local node was found on this computer.</source>
        <translation>На этом компьютере не найдена конфигурация локальной ноды.</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Сети</translation>
    </message>
    <message>
        <source>Role: %1</source>
        <translation>Роль: %1</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>не задано</translation>
    </message>
    <message>
        <source>Saved changes take effect when the node restarts.</source>
        <translation>Сохранённые изменения вступят в силу после перезапуска ноды.</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>ZyrNodeWaitPanel</name>
    <message>
        <source>Local</source>
        <translation>Локальный</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Удалённый</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Лёгкий</translation>
    </message>
    <message>
        <source>the node on this computer</source>
        <translation>нода на этом компьютере</translation>
    </message>
    <message>
        <source>the public nodes</source>
        <translation>публичные ноды</translation>
    </message>
    <message>
        <source>no address entered</source>
        <translation>адрес не введён</translation>
    </message>
    <message>
        <source>Creating and restoring a wallet wait for the node. Check the node mode (%1), the node address (%2) and that the node works on the network you want.</source>
        <translation>Создание и восстановление кошелька ждут ноду. Проверьте режим ноды (%1), адрес ноды (%2) и что нода работает в нужной вам сети.</translation>
    </message>
    <message>
        <source>Change node mode</source>
        <translation>Сменить режим ноды</translation>
    </message>
    <message>
        <source>Import a wallet file</source>
        <translation>Импортировать файл кошелька</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>ZyrOpenFilePicker</name>
    <message>
        <source>Folder above</source>
        <translation>Папка выше</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>Тип файла</translation>
    </message>
    <message>
        <source>Folder chosen: %1</source>
        <translation>Выбранная папка: %1</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Эта папка пуста</translation>
    </message>
</context>
<context>
    <name>ZyrOrderCreate</name>
    <message>
        <source>New Order</source>
        <translation>Новый ордер</translation>
    </message>
    <message>
        <source>Select Type</source>
        <translation>Выберите тип</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Сети</translation>
    </message>
    <message>
        <source>Fee value</source>
        <translation>Размер комиссии</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Цена</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Токены</translation>
    </message>
    <message>
        <source>Amount units</source>
        <translation>Единицы количества</translation>
    </message>
    <message>
        <source>Node address</source>
        <translation>Адрес ноды</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Регион</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Continent</source>
        <translation>Континент</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Сертификат</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Сертификаты</translation>
    </message>
    <message>
        <source>Create new Order</source>
        <translation>Создать новый ордер</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Токен</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Единица</translation>
    </message>
</context>
<context>
    <name>ZyrOrderCreateDone</name>
    <message>
        <source>Order created
successfully</source>
        <translation>Ордер успешно
создан</translation>
    </message>
    <message>
        <source>Creating order error</source>
        <translation>Ошибка создания ордера</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
</context>
<context>
    <name>ZyrOrderHeader</name>
    <message>
        <source>%1 Order %2</source>
        <translation>%1 ордер %2</translation>
    </message>
</context>
<context>
    <name>ZyrOrderInfo</name>
    <message>
        <source>Info about order</source>
        <translation>Сведения об ордере</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Копировать: %1</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersMasterNodeRightPanel</name>
    <message>
        <source>Orders</source>
        <translation>Ордера</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Personal</source>
        <translation>Личные</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Цена</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Хеш</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>Edit order</source>
        <translation>Изменить ордер</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>Создать ордер</translation>
    </message>
    <message>
        <source>Copy the hash</source>
        <translation>Копировать хеш</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersPage</name>
    <message>
        <source>Orders loading...</source>
        <translation>Загрузка ордеров...</translation>
    </message>
    <message>
        <source>New Order</source>
        <translation>Новый ордер</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersScreen</name>
    <message>
        <source>Orders loading...</source>
        <translation>Загрузка ордеров...</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersTab</name>
    <message>
        <source>New Order</source>
        <translation>Новый ордер</translation>
    </message>
</context>
<context>
    <name>ZyrPlatformNotifier</name>
    <message>
        <source>Show Wallet</source>
        <translation>Показать кошелёк</translation>
    </message>
    <message>
        <source>Enable Notifications</source>
        <translation>Включить уведомления</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Vorteline Wallet</source>
        <translation>Vorteline Wallet</translation>
    </message>
    <message>
        <source>%1 requests approval for &apos;%2&apos;</source>
        <translation>%1 запрашивает одобрение для «%2»</translation>
    </message>
    <message>
        <source>Approval Required</source>
        <translation>Требуется одобрение</translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation>Запрос на подключение</translation>
    </message>
    <message>
        <source>%1 wants to connect
%2</source>
        <translation>%1 запрашивает подключение
%2</translation>
    </message>
</context>
<context>
    <name>ZyrQrImageDialog</name>
    <message>
        <source>Select QR Code Image</source>
        <translation>Выберите изображение с QR-кодом</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation>Изображения (*.png *.jpg *.jpeg *.bmp *.gif)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>Изображения (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
</context>
<context>
    <name>ZyrQrScannerPopup</name>
    <message>
        <source>Could not find valid QR code in image</source>
        <translation>На изображении не найден корректный QR-код</translation>
    </message>
    <message>
        <source>Point camera at wallet address QR code</source>
        <translation>Наведите камеру на QR-код адреса кошелька</translation>
    </message>
    <message>
        <source>Point camera at WalletConnect QR code</source>
        <translation>Наведите камеру на QR-код WalletConnect</translation>
    </message>
    <message>
        <source>Camera Permission Required</source>
        <translation>Требуется доступ к камере</translation>
    </message>
    <message>
        <source>Please allow camera access in your device settings to scan QR codes.</source>
        <translation>Разрешите доступ к камере в настройках устройства, чтобы сканировать QR-коды.</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Открыть настройки</translation>
    </message>
    <message>
        <source>Choose from Gallery Instead</source>
        <translation>Выбрать из галереи</translation>
    </message>
    <message>
        <source>Scan QR Code</source>
        <translation>Сканировать QR-код</translation>
    </message>
    <message>
        <source>Choose from Gallery</source>
        <translation>Выбрать из галереи</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>QR Code Detected!</source>
        <translation>QR-код распознан!</translation>
    </message>
</context>
<context>
    <name>ZyrQueueRemovalFormatter</name>
    <message>
        <source>Transfer:</source>
        <translation>Перевод:</translation>
    </message>
    <message>
        <source>The queue no longer holds this transfer</source>
        <translation>Этого перевода больше нет в очереди</translation>
    </message>
    <message>
        <source>Remove a queued transfer</source>
        <translation>Удалить перевод из очереди</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Получатель:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Then:</source>
        <translation>Затем:</translation>
    </message>
    <message>
        <source>The transfer leaves the queue and is not sent.</source>
        <translation>Перевод покидает очередь и не будет отправлен.</translation>
    </message>
    <message>
        <source>Remove %1 %2 from the queue?</source>
        <translation>Удалить %1 %2 из очереди?</translation>
    </message>
</context>
<context>
    <name>ZyrReceiveScreen</name>
    <message>
        <source>Receive</source>
        <translation>Получить</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
</context>
<context>
    <name>ZyrRecipientDropDown</name>
    <message>
        <source>Address book</source>
        <translation>Адресная книга</translation>
    </message>
    <message>
        <source>Save name</source>
        <translation>Сохранить имя</translation>
    </message>
    <message>
        <source>Edit name</source>
        <translation>Изменить имя</translation>
    </message>
    <message>
        <source>Delete contact</source>
        <translation>Удалить контакт</translation>
    </message>
    <message>
        <source>Choose from the address book</source>
        <translation>Выбрать из адресной книги</translation>
    </message>
    <message>
        <source>Contact name</source>
        <translation>Имя контакта</translation>
    </message>
    <message>
        <source>Save the name of %1</source>
        <translation>Сохранить имя %1</translation>
    </message>
    <message>
        <source>Edit the name of %1</source>
        <translation>Изменить имя %1</translation>
    </message>
    <message>
        <source>Delete the contact %1</source>
        <translation>Удалить контакт %1</translation>
    </message>
    <message>
        <source>Send to %1</source>
        <translation>Отправить: %1</translation>
    </message>
</context>
<context>
    <name>ZyrRecoveryPanel</name>
    <message>
        <source>File loaded</source>
        <translation>Файл загружен</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Файл сохранён</translation>
    </message>
    <message>
        <source>File loading error.</source>
        <translation>Ошибка загрузки файла.</translation>
    </message>
    <message>
        <source>File saving error.</source>
        <translation>Ошибка сохранения файла.</translation>
    </message>
    <message>
        <source>The clipboard does not
contain 24 words</source>
        <translation>Буфер обмена не
содержит 24 слова</translation>
    </message>
    <message>
        <source>Restore wallet</source>
        <translation>Восстановить кошелёк</translation>
    </message>
    <message>
        <source>New wallet</source>
        <translation>Новый кошелёк</translation>
    </message>
    <message numerus="yes">
        <source>Recovery method: %n words</source>
        <translation>
            <numerusform>Способ восстановления: %n слово</numerusform>
            <numerusform>Способ восстановления: %n слова</numerusform>
            <numerusform>Способ восстановления: %n слов</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovery method: Backup file</source>
        <translation>Способ восстановления: файл резервной копии</translation>
    </message>
    <message>
        <source>Copy the previously saved words to the clipboard and click the &apos;Paste&apos; button.</source>
        <translation>Скопируйте ранее сохранённые слова в буфер обмена и нажмите кнопку «Вставить».</translation>
    </message>
    <message>
        <source>Keep these words in a safe place. They will be required to restore your wallet in case of loss of access to it.</source>
        <translation>Храните эти слова в надёжном месте. Они понадобятся для восстановления кошелька в случае потери доступа к нему.</translation>
    </message>
    <message>
        <source>Click the &apos;Load&apos; button and select the previously saved backup file.</source>
        <translation>Нажмите кнопку «Загрузить» и выберите ранее сохранённый файл резервной копии.</translation>
    </message>
    <message>
        <source>Click the &apos;Save&apos; button and keep backup file in a safe place. They will be required to restore your wallet in case of loss of access to it.</source>
        <translation>Нажмите кнопку «Сохранить» и храните файл резервной копии в надёжном месте. Он понадобится для восстановления кошелька в случае потери доступа к нему.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Words copied</source>
        <translation>Слова скопированы</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>clear all</source>
        <translation>очистить всё</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Open wallet recovery file...</source>
        <translation>Открыть файл восстановления кошелька...</translation>
    </message>
    <message>
        <source>Save wallet recovery file...</source>
        <translation>Сохранить файл восстановления кошелька...</translation>
    </message>
    <message>
        <source>Wallet recovery files (*.walletbackup)</source>
        <translation>Файлы восстановления кошелька (*.walletbackup)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Confirm Creation</source>
        <translation>Подтвердить создание</translation>
    </message>
    <message>
        <source>I&apos;m aware that a wallet seed phrase can&apos;t be generated after wallet creation</source>
        <translation>Я понимаю, что сид-фразу кошелька нельзя сгенерировать после создания кошелька</translation>
    </message>
    <message>
        <source>I&apos;m aware that a wallet backup file can&apos;t be generated after wallet creation</source>
        <translation>Я понимаю, что файл резервной копии кошелька нельзя создать после создания кошелька</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I save the seed phrase correctly I will lose access to my wallet after deleting it</source>
        <translation>Я понимаю, что если не сохраню сид-фразу правильно, то после удаления кошелька потеряю к нему доступ</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I have an undamaged backup file I will lose access to my wallet after deleting it</source>
        <translation>Я понимаю, что без неповреждённого файла резервной копии после удаления кошелька я потеряю к нему доступ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message numerus="yes">
        <source>Type or paste all %n words to go on.</source>
        <translation>
            <numerusform>Введите или вставьте все %n слово, чтобы продолжить.</numerusform>
            <numerusform>Введите или вставьте все %n слова, чтобы продолжить.</numerusform>
            <numerusform>Введите или вставьте все %n слов, чтобы продолжить.</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy the words, or tick &quot;I have written the words down&quot;, to go on.</source>
        <translation>Скопируйте слова или отметьте «Я записал слова», чтобы продолжить.</translation>
    </message>
    <message>
        <source>Load the backup file to go on.</source>
        <translation>Загрузите файл резервной копии, чтобы продолжить.</translation>
    </message>
    <message>
        <source>Save the backup file to go on.</source>
        <translation>Сохраните файл резервной копии, чтобы продолжить.</translation>
    </message>
    <message>
        <source>I have written the words down</source>
        <translation>Я записал слова</translation>
    </message>
    <message numerus="yes">
        <source>The clipboard does not contain %n words</source>
        <translation>
            <numerusform>В буфере обмена нет %n слова</numerusform>
            <numerusform>В буфере обмена нет %n слов</numerusform>
            <numerusform>В буфере обмена нет %n слов</numerusform>
        </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Word %1</source>
        <translation>Слово %1</translation>
    </message>
    <message>
        <source>Word %1 is not in the word list.</source>
        <translation>Слова %1 нет в списке слов.</translation>
    </message>
    <message>
        <source>Words %1 are not in the word list.</source>
        <translation>Слов %1 нет в списке слов.</translation>
    </message>
    <message>
        <source>Check the words before restoring</source>
        <translation>Проверьте слова перед восстановлением</translation>
    </message>
    <message>
        <source>Words outside the list make another wallet, not the one written on your paper: it is empty, and what it receives is lost when you later restore from the right words.</source>
        <translation>Слова не из списка создают другой кошелёк, а не тот, что записан на вашей бумаге: он пуст, и всё, что он получит, будет потеряно, когда вы позже восстановите кошелёк по правильным словам.</translation>
    </message>
    <message>
        <source>Check the words</source>
        <translation>Проверить слова</translation>
    </message>
    <message>
        <source>Restore anyway</source>
        <translation>Всё равно восстановить</translation>
    </message>
</context>
<context>
    <name>ZyrRemoveMasterNodePopup</name>
    <message>
        <source>Are you sure you would like to delete this master node?</source>
        <translation>Вы действительно хотите удалить эту мастер-ноду?</translation>
    </message>
    <message>
        <source>Warning: Before deleting the master node, it is recommended to save all data about it for potential future recovery.</source>
        <translation>Внимание: перед удалением мастер-ноды рекомендуется сохранить все данные о ней для возможного восстановления в будущем.</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Адрес:</translation>
    </message>
    <message>
        <source>Stake:</source>
        <translation>Стейк:</translation>
    </message>
    <message>
        <source>I am sure that I want to delete this master node</source>
        <translation>Я уверен, что хочу удалить эту мастер-ноду</translation>
    </message>
    <message>
        <source>Delete Master Node</source>
        <translation>Удалить мастер-ноду</translation>
    </message>
</context>
<context>
    <name>ZyrRunCmdFormatter</name>
    <message>
        <source>Command:</source>
        <translation>Команда:</translation>
    </message>
    <message>
        <source>Runs on:</source>
        <translation>Где выполняется:</translation>
    </message>
    <message>
        <source>the node&apos;s command server</source>
        <translation>командный сервер ноды</translation>
    </message>
    <message>
        <source>the node&apos;s tool program on this computer</source>
        <translation>служебная программа ноды на этом компьютере</translation>
    </message>
    <message>
        <source>Run console command</source>
        <translation>Выполнение консольной команды</translation>
    </message>
</context>
<context>
    <name>ZyrSaveFileDialog</name>
    <message>
        <source>Replace file?</source>
        <translation>Заменить файл?</translation>
    </message>
    <message>
        <source>A file named &quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>Файл «%1» уже существует. Заменить его?</translation>
    </message>
    <message>
        <source>Type a file name.</source>
        <translation>Введите имя файла.</translation>
    </message>
    <message>
        <source>Folder above</source>
        <translation>Папка выше</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a folder. Type the file name only: the file is saved in the folder shown.</source>
        <translation>«%1» содержит папку. Введите только имя файла: файл сохраняется в показанной папке.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name.</source>
        <translation>«%1» — не имя файла.</translation>
    </message>
    <message>
        <source>The folder shown no longer exists. Choose another folder.</source>
        <translation>Показанная папка больше не существует. Выберите другую папку.</translation>
    </message>
    <message>
        <source>The folder shown cannot be written to. Choose another folder.</source>
        <translation>В показанную папку нельзя записывать. Выберите другую папку.</translation>
    </message>
    <message>
        <source>The file cannot be saved here.</source>
        <translation>Файл нельзя сохранить здесь.</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>Тип файла</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Эта папка пуста</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
</context>
<context>
    <name>ZyrSettingsScreen</name>
    <message>
        <source>Wallets</source>
        <translation>Кошельки</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Настройки кошелька</translation>
    </message>
    <message>
        <source>Add a wallet</source>
        <translation>Добавить кошелёк</translation>
    </message>
</context>
<context>
    <name>ZyrSettingsSections</name>
    <message>
        <source>Local</source>
        <translation>Локальный</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Удалённый</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Лёгкий</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Remove the node&apos;s data?</source>
        <translation>Удалить данные ноды?</translation>
    </message>
    <message>
        <source>The node&apos;s chains and database are deleted and downloaded again from the network. Wallet files are not touched.</source>
        <translation>Цепочки и база данных ноды будут удалены и заново загружены из сети. Файлы кошельков не затрагиваются.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Нода</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Подключение</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>Node mode</source>
        <translation>Режим ноды</translation>
    </message>
    <message>
        <source>Remote node address</source>
        <translation>Адрес удалённой ноды</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>The node runs on this computer.</source>
        <translation>Нода работает на этом компьютере.</translation>
    </message>
    <message>
        <source>The wallet works with a node you trust at the address above.</source>
        <translation>Кошелёк работает с доверенной нодой по указанному выше адресу.</translation>
    </message>
    <message>
        <source>The wallet works with public nodes; the node&apos;s own settings are not available.</source>
        <translation>Кошелёк работает с публичными нодами; собственные настройки ноды недоступны.</translation>
    </message>
    <message>
        <source>Restart node</source>
        <translation>Перезапустить ноду</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Удаление...</translation>
    </message>
    <message>
        <source>Remove node data</source>
        <translation>Удалить данные ноды</translation>
    </message>
    <message>
        <source>Node settings...</source>
        <translation>Настройки ноды...</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Версии</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Кошелёк</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Проверка обновлений</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <source>Tell me when a new wallet version is out</source>
        <translation>Сообщать о выходе новой версии кошелька</translation>
    </message>
    <message>
        <source>Tell me when the node needs an update</source>
        <translation>Сообщать, когда ноде нужно обновление</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Интерфейс</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Макет</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Настольный</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Компактный</translation>
    </message>
    <message>
        <source>This is a public node&apos;s address. Remote mode needs a node you trust; choose Light mode to use public nodes.</source>
        <translation>Это адрес публичной ноды. Для удалённого режима нужна нода, которой вы доверяете; чтобы использовать публичные ноды, выберите лёгкий режим.</translation>
    </message>
    <message>
        <source>Restarting the node...</source>
        <translation>Перезапуск ноды...</translation>
    </message>
</context>
<context>
    <name>ZyrSharedFundsController</name>
    <message>
        <source>The operation was not sent: some of its details are missing.</source>
        <translation>Операция не отправлена: не хватает некоторых её данных.</translation>
    </message>
</context>
<context>
    <name>ZyrSharedFundsTab</name>
    <message>
        <source>Shared Fund
Placed to queue</source>
        <translation>Общий фонд
поставлен в очередь</translation>
    </message>
    <message>
        <source>Id queue:
</source>
        <translation>ID в очереди:
</translation>
    </message>
    <message>
        <source>Id queue copied</source>
        <translation>ID в очереди скопирован</translation>
    </message>
    <message>
        <source>Shared fund
Created successfully!</source>
        <translation>Общий фонд
успешно создан!</translation>
    </message>
    <message>
        <source>Address:
</source>
        <translation>Адрес:
</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>Shared fund
Creating error</source>
        <translation>Общий фонд
Ошибка создания</translation>
    </message>
    <message>
        <source>Refill
Placed to queue</source>
        <translation>Пополнение
поставлено в очередь</translation>
    </message>
    <message>
        <source>Refill
Successfully!</source>
        <translation>Пополнение
выполнено успешно!</translation>
    </message>
    <message>
        <source>Refill
Error!</source>
        <translation>Пополнение
Ошибка!</translation>
    </message>
    <message>
        <source>Hash:
</source>
        <translation>Хеш:
</translation>
    </message>
    <message>
        <source>Shared funds
Placed to queue</source>
        <translation>Общие фонды
поставлены в очередь</translation>
    </message>
    <message>
        <source>Shared funds
Created successfully!</source>
        <translation>Общие фонды
успешно созданы!</translation>
    </message>
    <message>
        <source>Shared funds
Error create!</source>
        <translation>Общие фонды
Ошибка создания!</translation>
    </message>
</context>
<context>
    <name>ZyrStartMasterNodeRightPanel</name>
    <message>
        <source>Create new certificate</source>
        <translation>Создать новый сертификат</translation>
    </message>
    <message>
        <source>Upload certificate</source>
        <translation>Загрузить сертификат</translation>
    </message>
    <message>
        <source>Select existing certificate</source>
        <translation>Выбрать существующий сертификат</translation>
    </message>
    <message>
        <source>Start master node</source>
        <translation>Запустить мастер-ноду</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Сертификат</translation>
    </message>
    <message>
        <source>Enter certificate name</source>
        <translation>Введите имя сертификата</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Подпись</translation>
    </message>
    <message>
        <source>Unpin certificate</source>
        <translation>Открепить сертификат</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>Сертификаты</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Кошелёк</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Кошельки</translation>
    </message>
    <message>
        <source>Fee value</source>
        <translation>Размер комиссии</translation>
    </message>
    <message>
        <source>Stake value</source>
        <translation>Сумма стейка</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Баланс:</translation>
    </message>
    <message>
        <source>Start Master Node</source>
        <translation>Запустить мастер-ноду</translation>
    </message>
    <message>
        <source>Existing certificate</source>
        <translation>Существующий сертификат</translation>
    </message>
    <message>
        <source>Certificates (%1)</source>
        <translation>Сертификаты (%1)</translation>
    </message>
</context>
<context>
    <name>ZyrTokensTab</name>
    <message>
        <source>List of all available tokens in the networks</source>
        <translation>Список всех доступных токенов в сетях</translation>
    </message>
    <message>
        <source>Total Supply</source>
        <translation>Общее предложение</translation>
    </message>
    <message>
        <source>Info about token</source>
        <translation>Сведения о токене</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Auth signs</source>
        <translation>Подписи авториз.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Флаги</translation>
    </message>
    <message>
        <source>Decimals</source>
        <translation>Десятичные знаки</translation>
    </message>
    <message>
        <source>Current supply</source>
        <translation>Текущее предложение</translation>
    </message>
    <message>
        <source>Total supply</source>
        <translation>Общее предложение</translation>
    </message>
    <message>
        <source>Total emissions</source>
        <translation>Всего эмиссий</translation>
    </message>
    <message>
        <source>Ticker from</source>
        <translation>Тикер из</translation>
    </message>
    <message>
        <source>Ticker rate</source>
        <translation>Курс тикера</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Подписи</translation>
    </message>
    <message>
        <source>KEY</source>
        <translation>КЛЮЧ</translation>
    </message>
    <message>
        <source>Key sign copied</source>
        <translation>Подпись скопирована</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>ТИП</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Emission</source>
        <translation>Эмиссия</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Copy the sign key</source>
        <translation>Копировать ключ подписи</translation>
    </message>
</context>
<context>
    <name>ZyrTransactionQueueController</name>
    <message>
        <source>Not enough %1: the operation needs %2 %1, the balance is %3 %1.</source>
        <translation>Недостаточно %1: для операции нужно %2 %1, баланс %3 %1.</translation>
    </message>
</context>
<context>
    <name>ZyrTransferAnnouncer</name>
    <message>
        <source>Your transfer of %1 is sent.</source>
        <translation>Ваш перевод %1 отправлен.</translation>
    </message>
    <message>
        <source>The network declined it.</source>
        <translation>Сеть отклонила его.</translation>
    </message>
    <message>
        <source>Your transfer of %1 failed: %2</source>
        <translation>Ваш перевод %1 не выполнен: %2</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Сертификат:</translation>
    </message>
    <message>
        <source>Public key:</source>
        <translation>Открытый ключ:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Conditional transaction creation</source>
        <translation>Создание условной транзакции</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondRefillFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Conditional transaction refill</source>
        <translation>Пополнение условной транзакции</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Service UID:</source>
        <translation>UID сервиса:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Conditional transaction removal</source>
        <translation>Удаление условной транзакции</translation>
    </message>
</context>
<context>
    <name>ZyrTxCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Получатель:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Recipient %1</source>
        <translation>Получатель %1</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Общая сумма</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>слишком большое</translation>
    </message>
    <message>
        <source>Warning:</source>
        <translation>Внимание:</translation>
    </message>
    <message>
        <source>%1 recipients but %2 amounts: the transfer will be refused</source>
        <translation>Получателей: %1, сумм: %2 — перевод будет отклонён</translation>
    </message>
    <message>
        <source>Transfer of tokens to another wallet</source>
        <translation>Перевод токенов на другой кошелёк</translation>
    </message>
    <message>
        <source>Burning of tokens.</source>
        <translation>Сжигание токенов.</translation>
    </message>
    <message>
        <source>Bridge transaction or other custom transactions.</source>
        <translation>Транзакция моста или другая пользовательская транзакция.</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>The address %1 is of %2, not %3: the transfer will be refused</source>
        <translation>Адрес %1 относится к сети %2, а не %3: перевод будет отклонён</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexOrderCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Пара:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Курс:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>DEX order creation transaction</source>
        <translation>Транзакция создания ордера DEX</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexOrderRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Пара:</translation>
    </message>
    <message>
        <source>You will receive:</source>
        <translation>Вы получите:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Курс:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>DEX order removal transaction</source>
        <translation>Транзакция удаления ордера DEX</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexPurchaseFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Пара:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Курс:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>DEX order purchase transaction</source>
        <translation>Транзакция покупки по ордеру DEX</translation>
    </message>
</context>
<context>
    <name>ZyrTxJsonFormatter</name>
    <message>
        <source>JSON transaction creation</source>
        <translation>Создание транзакции из JSON</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Transaction:</source>
        <translation>Транзакция:</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>отсутствует</translation>
    </message>
    <message>
        <source>cannot be read as a transaction</source>
        <translation>не удаётся прочитать как транзакцию</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Change:</source>
        <translation>Сдача:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Получатель:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Общая сумма</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>слишком большое</translation>
    </message>
</context>
<context>
    <name>ZyrTxOrderStakerFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Tax:</source>
        <translation>Налог:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Staker order creation transaction</source>
        <translation>Транзакция создания ордера стейкера</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedHoldFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Signs minimum:</source>
        <translation>Минимум подписей:</translation>
    </message>
    <message>
        <source>pKey hashes:</source>
        <translation>Хеши pKey:</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>Тег:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Shared Funds Hold</source>
        <translation>Размещение в общем фонде</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedRefillFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Shared Funds Refill</source>
        <translation>Пополнение общего фонда</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedSignFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Сертификат:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Shared Funds Sign</source>
        <translation>Подпись в общем фонде</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedTakeFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Получатель:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Shared Funds Take</source>
        <translation>Вывод из общего фонда</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>Общая сумма</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>слишком большое</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexCancelAllFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Пара:</translation>
    </message>
    <message>
        <source>Side:</source>
        <translation>Сторона:</translation>
    </message>
    <message>
        <source>Seller:</source>
        <translation>Продавец:</translation>
    </message>
    <message>
        <source>Limit:</source>
        <translation>Лимит:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>DEX v2 cancel all orders</source>
        <translation>DEX v2: отмена всех ордеров</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexMigrateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>From (old tx):</source>
        <translation>Из старой транзакции:</translation>
    </message>
    <message>
        <source>New rate:</source>
        <translation>Новый курс:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>DEX v2 order migration</source>
        <translation>DEX v2: перенос ордера</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Пара:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Курс:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Значение:</translation>
    </message>
    <message>
        <source>Fill policy:</source>
        <translation>Политика исполнения:</translation>
    </message>
    <message>
        <source>Min fill value:</source>
        <translation>Мин. объём исполнения:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>DEX v2 order creation</source>
        <translation>DEX v2: создание ордера</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Ордер:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>DEX v2 order removal</source>
        <translation>DEX v2: удаление ордера</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderUpdateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Ордер:</translation>
    </message>
    <message>
        <source>New value:</source>
        <translation>Новое значение:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>DEX v2 order update</source>
        <translation>DEX v2: обновление ордера</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseAutoFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Пара:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Значение:</translation>
    </message>
    <message>
        <source>Min rate:</source>
        <translation>Мин. курс:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Курс ордера на остаток:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Комиссия сервиса:</translation>
    </message>
    <message>
        <source>DEX v2 auto purchase</source>
        <translation>DEX v2: автопокупка</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Ордер:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Пара:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Значение:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Курс ордера на остаток:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Комиссия сервиса:</translation>
    </message>
    <message>
        <source>DEX v2 purchase</source>
        <translation>DEX v2: покупка</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseMultiFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Orders count:</source>
        <translation>Количество ордеров:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>Пара:</translation>
    </message>
    <message>
        <source>Total value:</source>
        <translation>Общее значение:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>Курс ордера на остаток:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>Комиссия сервиса:</translation>
    </message>
    <message>
        <source>DEX v2 multi-order purchase</source>
        <translation>DEX v2: покупка по нескольким ордерам</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeDelegateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Сертификат:</translation>
    </message>
    <message>
        <source>Node address:</source>
        <translation>Адрес ноды:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Stake delegate transaction</source>
        <translation>Транзакция делегирования стейка</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeInvalidateFormatter</name>
    <message>
        <source>Stake invalidate transaction</source>
        <translation>Транзакция аннулирования стейка</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeLockFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Time staking:</source>
        <translation>Срок стейкинга:</translation>
    </message>
    <message>
        <source>Reinvest:</source>
        <translation>Реинвестирование:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Stake lock transaction</source>
        <translation>Транзакция блокировки стейка</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeTakeFormatter</name>
    <message>
        <source>Stake take transaction</source>
        <translation>Транзакция вывода стейка</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
</context>
<context>
    <name>ZyrTxVoteFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>Хеш:</translation>
    </message>
    <message>
        <source>Index:</source>
        <translation>Индекс:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Voting transaction</source>
        <translation>Транзакция голосования</translation>
    </message>
</context>
<context>
    <name>ZyrTxVotingFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>Имя кошелька:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>Адрес кошелька:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>Question:</source>
        <translation>Вопрос:</translation>
    </message>
    <message>
        <source>Option:</source>
        <translation>Вариант:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>Комиссия валидатора:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Комиссия сети:</translation>
    </message>
    <message>
        <source>Voting creation transaction</source>
        <translation>Транзакция создания голосования</translation>
    </message>
</context>
<context>
    <name>ZyrUnreadableWallets</name>
    <message>
        <source>it was written by a newer version</source>
        <translation>он записан более новой версией</translation>
    </message>
    <message>
        <source>it is not a wallet file</source>
        <translation>это не файл кошелька</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>файл повреждён</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>файл не удаётся открыть</translation>
    </message>
    <message>
        <source>its name must end in .vwallet</source>
        <translation>его имя должно оканчиваться на .vwallet</translation>
    </message>
    <message>
        <source>its name is another wallet&apos;s name written another way (letter case, composed letters): rename one of them</source>
        <translation>его имя — имя другого кошелька, записанное иначе (регистр букв, составные буквы): переименуйте один из них</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>файл не удаётся прочитать</translation>
    </message>
    <message>
        <source>Wallet file %1 is there but cannot be read: %2.</source>
        <translation>Файл кошелька %1 есть, но его не удаётся прочитать: %2.</translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationBottomSheet</name>
    <message>
        <source>Action required</source>
        <translation>Требуется действие</translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationPopupContent</name>
    <message>
        <source>Details</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <source>Technical</source>
        <translation>Технические</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Скопировано</translation>
    </message>
    <message>
        <source>No details available</source>
        <translation>Подробности недоступны</translation>
    </message>
    <message>
        <source>JSON copied</source>
        <translation>JSON скопирован</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Копировать: %1</translation>
    </message>
    <message>
        <source>Copy the JSON</source>
        <translation>Копировать JSON</translation>
    </message>
</context>
<context>
    <name>ZyrVPNOrdersController</name>
    <message>
        <source>The VPN orders address is not set</source>
        <translation>Адрес ордеров VPN не задан</translation>
    </message>
    <message>
        <source>The VPN orders address is not an http or https address</source>
        <translation>Адрес ордеров VPN не является адресом http или https</translation>
    </message>
    <message>
        <source>The VPN orders reply is larger than 1 MiB</source>
        <translation>Ответ сервиса ордеров VPN превышает 1 MiB</translation>
    </message>
    <message>
        <source>The VPN orders service did not answer within 15 s</source>
        <translation>Сервис ордеров VPN не ответил в течение 15 с</translation>
    </message>
    <message>
        <source>The VPN orders request failed</source>
        <translation>Не удалось выполнить запрос ордеров VPN</translation>
    </message>
</context>
<context>
    <name>ZyrVPNServiceTab</name>
    <message>
        <source>Create your first VPN order</source>
        <translation>Создайте свой первый ордер VPN</translation>
    </message>
    <message>
        <source>New VPN order</source>
        <translation>Новый ордер VPN</translation>
    </message>
    <message>
        <source>Location </source>
        <translation>Локация </translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Node Addr</source>
        <translation>Адрес ноды</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Цена</translation>
    </message>
</context>
<context>
    <name>ZyrVpnClientScreen</name>
    <message>
        <source>Time connected:</source>
        <translation>Время подключения:</translation>
    </message>
    <message>
        <source>Connection established</source>
        <translation>Подключение установлено</translation>
    </message>
    <message>
        <source>IP requested</source>
        <translation>Запрошенный IP</translation>
    </message>
    <message>
        <source>Virtual network interface</source>
        <translation>Виртуальный сетевой интерфейс</translation>
    </message>
    <message>
        <source>Download speed</source>
        <translation>Скорость загрузки</translation>
    </message>
    <message>
        <source>Upload speed</source>
        <translation>Скорость отдачи</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Загружено</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Отдача</translation>
    </message>
    <message>
        <source>Packets received</source>
        <translation>Получено пакетов</translation>
    </message>
    <message>
        <source>Packets sent</source>
        <translation>Отправлено пакетов</translation>
    </message>
    <message>
        <source>Current usage</source>
        <translation>Текущее потребление</translation>
    </message>
    <message>
        <source>Escrow payment</source>
        <translation>Платёж эскроу</translation>
    </message>
    <message>
        <source>Escrow spent</source>
        <translation>Потрачено эскроу</translation>
    </message>
    <message>
        <source>Escrow left</source>
        <translation>Остаток эскроу</translation>
    </message>
    <message>
        <source>Summary spent</source>
        <translation>Всего потрачено</translation>
    </message>
    <message>
        <source>Summary left</source>
        <translation>Всего осталось</translation>
    </message>
    <message>
        <source>Top up</source>
        <translation>Пополнить</translation>
    </message>
    <message>
        <source>Refund</source>
        <translation>Возврат</translation>
    </message>
    <message>
        <source>VPN orders</source>
        <translation>Ордера VPN</translation>
    </message>
</context>
<context>
    <name>ZyrVpnClientTopPanel</name>
    <message>
        <source>Connected to:</source>
        <translation>Подключено к:</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
</context>
<context>
    <name>ZyrWalletControlPopups</name>
    <message>
        <source>Wallet controls</source>
        <translation>Управление кошельками</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Create new wallet</source>
        <translation>Создать новый кошелёк</translation>
    </message>
    <message>
        <source>Create a new wallet</source>
        <translation>Создать новый кошелёк</translation>
    </message>
    <message>
        <source>Restore wallet</source>
        <translation>Восстановить кошелёк</translation>
    </message>
    <message>
        <source>Restore wallet from seed phrase or backup file</source>
        <translation>Восстановить кошелёк из сид-фразы или файла резервной копии</translation>
    </message>
    <message>
        <source>Import wallet</source>
        <translation>Импортировать кошелёк</translation>
    </message>
    <message>
        <source>Import existing .vwallet file</source>
        <translation>Импорт существующего файла .vwallet</translation>
    </message>
    <message>
        <source>Export wallet</source>
        <translation>Экспорт кошелька</translation>
    </message>
    <message>
        <source>Export wallet to .vwallet file</source>
        <translation>Экспорт кошелька в файл .vwallet</translation>
    </message>
    <message>
        <source>Manage wallets</source>
        <translation>Управлять кошельками</translation>
    </message>
    <message>
        <source>Open wallet manager</source>
        <translation>Открыть диспетчер кошельков</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Адресная книга</translation>
    </message>
    <message>
        <source>Named recipient addresses</source>
        <translation>Именованные адреса получателей</translation>
    </message>
    <message>
        <source>Import Wallet</source>
        <translation>Импорт кошелька</translation>
    </message>
    <message>
        <source>Wallet files (*.vwallet)</source>
        <translation>Файлы кошельков (*.vwallet)</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Ошибка импорта</translation>
    </message>
    <message>
        <source>Wallets list</source>
        <translation>Список кошельков</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Кошельки</translation>
    </message>
    <message>
        <source>Outdated signature!</source>
        <translation>Устаревшая подпись!</translation>
    </message>
    <message>
        <source>Imported from node</source>
        <translation>Импортирован из ноды</translation>
    </message>
    <message>
        <source>Node wallet cannot be modified</source>
        <translation>Кошелёк ноды нельзя изменить</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Деактивировать кошелёк</translation>
    </message>
    <message>
        <source>You must unlock the wallet before you can delete it.</source>
        <translation>Перед удалением кошелёк необходимо разблокировать.</translation>
    </message>
    <message>
        <source>Delete wallet</source>
        <translation>Удалить кошелёк</translation>
    </message>
    <message>
        <source>Export Wallet</source>
        <translation>Экспорт кошелька</translation>
    </message>
    <message>
        <source>Select wallet to export</source>
        <translation>Выберите кошелёк для экспорта</translation>
    </message>
    <message>
        <source>Node wallet</source>
        <translation>Кошелёк ноды</translation>
    </message>
    <message>
        <source>Imported wallet</source>
        <translation>Импортированный кошелёк</translation>
    </message>
    <message>
        <source>App wallet</source>
        <translation>Кошелёк приложения</translation>
    </message>
    <message>
        <source>Wallet is locked</source>
        <translation>Кошелёк заблокирован</translation>
    </message>
    <message>
        <source>Wallet is unlocked</source>
        <translation>Кошелёк разблокирован</translation>
    </message>
    <message>
        <source>Node wallet cannot be exported</source>
        <translation>Кошелёк ноды нельзя экспортировать</translation>
    </message>
    <message>
        <source>Are you sure you would like to delete this wallet?</source>
        <translation>Вы действительно хотите удалить этот кошелёк?</translation>
    </message>
    <message>
        <source>When the Wallet is restarted, this wallet will be re-ported from the vorteline node.</source>
        <translation>При перезапуске Wallet этот кошелёк будет повторно импортирован из ноды vorteline.</translation>
    </message>
    <message>
        <source>I am sure that I want to delete this wallet</source>
        <translation>Я уверен, что хочу удалить этот кошелёк</translation>
    </message>
    <message>
        <source>Export error</source>
        <translation>Ошибка экспорта</translation>
    </message>
    <message>
        <source>Wallet exported to %1</source>
        <translation>Кошелёк экспортирован в %1</translation>
    </message>
    <message>
        <source>The node cannot be reached: creating and restoring a wallet wait for it.</source>
        <translation>Нода недоступна: создание и восстановление кошелька ждут её.</translation>
    </message>
    <message>
        <source>Delete the wallet %1</source>
        <translation>Удалить кошелёк %1</translation>
    </message>
    <message>
        <source>Shows how to move the wallet %1 to a current signature</source>
        <translation>Показывает, как перевести кошелёк %1 на современную подпись</translation>
    </message>
</context>
<context>
    <name>ZyrWalletNames</name>
    <message>
        <source>The name %1 looks like the name of the wallet %2 (their letters look alike), so the two could be taken for one another. The existing wallet was kept; choose another name.</source>
        <translation>Имя %1 похоже на имя кошелька %2 (их буквы выглядят одинаково), и их можно спутать. Существующий кошелёк сохранён; выберите другое имя.</translation>
    </message>
    <message>
        <source>The name %1 holds a character that cannot be seen or that turns the direction of the text (U+%2), so it would look like another name. Choose another name.</source>
        <translation>Имя %1 содержит невидимый символ или символ, меняющий направление текста (U+%2), поэтому оно выглядело бы как другое имя. Выберите другое имя.</translation>
    </message>
</context>
<context>
    <name>ZyrWalletOutdatedChecker</name>
    <message>
        <source>Wallets with outdated signatures</source>
        <translation>Кошельки с устаревшими подписями</translation>
    </message>
    <message>
        <source>Our service is performing a security upgrade. Your current wallet uses an outdated signature type. Please, to avoid issues, create a new wallet and transfer your funds.</source>
        <translation>Наш сервис проводит обновление безопасности. Ваш текущий кошелёк использует устаревший тип подписи. Во избежание проблем создайте новый кошелёк и переведите на него средства.</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPage</name>
    <message>
        <source>You don’t have any wallets. Create a new wallet or import an existing one.</source>
        <translation>У вас нет кошельков. Создайте новый кошелёк или импортируйте существующий.</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Wallet protected</source>
        <translation>Кошелёк защищён</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Адресная книга</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Токены</translation>
    </message>
    <message>
        <source>Shared funds</source>
        <translation>Общие фонды</translation>
    </message>
    <message>
        <source> address: </source>
        <translation> адрес: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>Wallet loading...</source>
        <translation>Загрузка кошелька...</translation>
    </message>
    <message>
        <source>Last Actions loading...</source>
        <translation>Загрузка последних действий...</translation>
    </message>
    <message>
        <source>Data loading...</source>
        <translation>Загрузка данных...</translation>
    </message>
    <message>
        <source>There are no tokens yet</source>
        <translation>Токенов пока нет</translation>
    </message>
    <message>
        <source>Show less tokens</source>
        <translation>Показать меньше токенов</translation>
    </message>
    <message>
        <source>Show all tokens</source>
        <translation>Показать все токены</translation>
    </message>
    <message>
        <source>Last actions</source>
        <translation>Последние действия</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Баланс</translation>
    </message>
    <message>
        <source>Wallet address</source>
        <translation>Адрес кошелька</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Получить</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Настройки кошелька</translation>
    </message>
    <message>
        <source>Show QR code</source>
        <translation>Показать QR-код</translation>
    </message>
    <message>
        <source>The wallet is locked: unlock it to send tokens.</source>
        <translation>Кошелёк заблокирован: разблокируйте его, чтобы отправить токены.</translation>
    </message>
    <message>
        <source>Not confirmed since %1</source>
        <translation>Не подтверждено с %1</translation>
    </message>
    <message>
        <source>Not confirmed by the node</source>
        <translation>Не подтверждено нодой</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Копировать адрес в сети %1</translation>
    </message>
    <message>
        <source>Show the %1 address as a QR code</source>
        <translation>Показать адрес в сети %1 как QR-код</translation>
    </message>
    <message>
        <source>A view of the current wallet</source>
        <translation>Вид текущего кошелька</translation>
    </message>
    <message>
        <source>Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.</source>
        <translation>Нет связи: нода не отвечает. Проверьте, что нода запущена, а в Настройках — режим и адрес ноды; отправка и Web3 ждут её ответа.</translation>
    </message>
    <message>
        <source>The network shown</source>
        <translation>Показанная сеть</translation>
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
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPopups</name>
    <message>
        <source>Unlock wallet</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>The wallet&apos;s activation has expired. </source>
        <translation>Срок активации кошелька истёк. </translation>
    </message>
    <message>
        <source>Enter the password of the wallet %1</source>
        <translation>Введите пароль кошелька %1</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 час</translation>
    </message>
    <message>
        <source>8 hours</source>
        <translation>8 часов</translation>
    </message>
    <message>
        <source>24 hours</source>
        <translation>24 часа</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Деактивировать кошелёк</translation>
    </message>
    <message>
        <source>Deactivate</source>
        <translation>Деактивировать</translation>
    </message>
    <message>
        <source>Lock the wallet %1? Its password will be needed to use it again.</source>
        <translation>Заблокировать кошелёк %1? Для дальнейшего использования потребуется его пароль.</translation>
    </message>
    <message>
        <source>Create password for this wallet</source>
        <translation>Создайте пароль для этого кошелька</translation>
    </message>
    <message>
        <source>Create password</source>
        <translation>Создать пароль</translation>
    </message>
    <message>
        <source>The wallet %1 has no password. Protect it with one?</source>
        <translation>У кошелька %1 нет пароля. Защитить его паролем?</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Password (Confirmation)</source>
        <translation>Пароль (подтверждение)</translation>
    </message>
    <message>
        <source>Wallet password must contain at least 4 characters</source>
        <translation>Пароль кошелька должен содержать не менее 4 символов</translation>
    </message>
    <message>
        <source>You entered two different passwords. Please try again.</source>
        <translation>Введённые пароли не совпадают. Повторите попытку.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Wrong password. Check it and try again.</source>
        <translation>Неверный пароль. Проверьте его и попробуйте снова.</translation>
    </message>
    <message>
        <source>The wallet could not be unlocked: %1</source>
        <translation>Не удалось разблокировать кошелёк: %1</translation>
    </message>
    <message>
        <source>Unlocking...</source>
        <translation>Разблокировка...</translation>
    </message>
    <message>
        <source>Password created</source>
        <translation>Пароль создан</translation>
    </message>
    <message>
        <source>The password could not be created.</source>
        <translation>Не удалось создать пароль.</translation>
    </message>
    <message>
        <source>Unlock for</source>
        <translation>Разблокировать на</translation>
    </message>
</context>
<context>
    <name>ZyrWalletSettingsSheet</name>
    <message>
        <source>Wallet settings</source>
        <translation>Настройки кошелька</translation>
    </message>
    <message>
        <source>Node wallet cannot be modified</source>
        <translation>Кошелёк ноды нельзя изменить</translation>
    </message>
    <message>
        <source>The wallet has no password.</source>
        <translation>У кошелька нет пароля.</translation>
    </message>
    <message>
        <source>Wallet is locked</source>
        <translation>Кошелёк заблокирован</translation>
    </message>
    <message>
        <source>Wallet is unlocked</source>
        <translation>Кошелёк разблокирован</translation>
    </message>
    <message>
        <source>Set password</source>
        <translation>Задать пароль</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Деактивировать кошелёк</translation>
    </message>
    <message>
        <source>Export wallet</source>
        <translation>Экспорт кошелька</translation>
    </message>
    <message>
        <source>Delete wallet</source>
        <translation>Удалить кошелёк</translation>
    </message>
    <message>
        <source>You must unlock the wallet before you can delete it.</source>
        <translation>Перед удалением кошелёк необходимо разблокировать.</translation>
    </message>
    <message>
        <source>Manage wallets</source>
        <translation>Управлять кошельками</translation>
    </message>
    <message>
        <source>Add a wallet</source>
        <translation>Добавить кошелёк</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Адресная книга</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Кошелёк</translation>
    </message>
</context>
<context>
    <name>ZyrWalletStartSheet</name>
    <message>
        <source>Add a wallet</source>
        <translation>Добавить кошелёк</translation>
    </message>
    <message>
        <source>Create a new wallet</source>
        <translation>Создать новый кошелёк</translation>
    </message>
    <message>
        <source>Restore a wallet</source>
        <translation>Восстановить кошелёк</translation>
    </message>
    <message>
        <source>Import a wallet file</source>
        <translation>Импортировать файл кошелька</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Import Wallet</source>
        <translation>Импорт кошелька</translation>
    </message>
    <message>
        <source>Wallet files (*.vwallet)</source>
        <translation>Файлы кошельков (*.vwallet)</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Ошибка импорта</translation>
    </message>
</context>
<context>
    <name>ZyrWalletTab</name>
    <message>
        <source>Wallet:</source>
        <translation>Кошелёк:</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>Кошельки</translation>
    </message>
    <message>
        <source>Set password</source>
        <translation>Задать пароль</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Блокировать</translation>
    </message>
    <message>
        <source>Create password for this wallet</source>
        <translation>Создайте пароль для этого кошелька</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>Деактивировать кошелёк</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>Настройки кошелька</translation>
    </message>
    <message>
        <source>Web3</source>
        <translation>Web3</translation>
    </message>
    <message>
        <source>Web3 Connect</source>
        <translation>Подключение Web3</translation>
    </message>
    <message numerus="yes">
        <source>Web3: %n active session(s)</source>
        <translation>
            <numerusform>Web3: %n активная сессия</numerusform>
            <numerusform>Web3: %n активные сессии</numerusform>
            <numerusform>Web3: %n активных сессий</numerusform>
        </translation>
    </message>
    <message>
        <source>Web3: Ready</source>
        <translation>Web3: готово</translation>
    </message>
    <message>
        <source>Web3: Connect to dApp</source>
        <translation>Web3: подключиться к dApp</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Send tokens to one or multiple recipients</source>
        <translation>Отправить токены одному или нескольким получателям</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Токены</translation>
    </message>
    <message>
        <source>Shared funds</source>
        <translation>Общие фонды</translation>
    </message>
    <message>
        <source>You don’t have any wallets. Create a new wallet or import an existing one.</source>
        <translation>У вас нет кошельков. Создайте новый кошелёк или импортируйте существующий.</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Connecting to a node...</source>
        <translation>Подключение к ноде...</translation>
    </message>
    <message>
        <source>Wallet data loading...</source>
        <translation>Загрузка данных кошелька...</translation>
    </message>
    <message>
        <source>Creating wallet...</source>
        <translation>Создание кошелька...</translation>
    </message>
    <message>
        <source>Wallets loading...</source>
        <translation>Загрузка кошельков...</translation>
    </message>
    <message>
        <source>Wallet address: </source>
        <translation>Адрес кошелька: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>Адрес скопирован</translation>
    </message>
    <message>
        <source>Show QR code</source>
        <translation>Показать QR-код</translation>
    </message>
    <message>
        <source>full balance:</source>
        <translation>полный баланс:</translation>
    </message>
    <message>
        <source>available balance:</source>
        <translation>доступный баланс:</translation>
    </message>
    <message>
        <source>Last actions</source>
        <translation>Последние действия</translation>
    </message>
    <message>
        <source>Restore a wallet: follow the steps on the right.</source>
        <translation>Восстановление кошелька: следуйте шагам справа.</translation>
    </message>
    <message>
        <source>New wallet: follow the steps on the right.</source>
        <translation>Новый кошелёк: следуйте шагам справа.</translation>
    </message>
    <message>
        <source>The wallet is locked: unlock it to send tokens.</source>
        <translation>Кошелёк заблокирован: разблокируйте его, чтобы отправить токены.</translation>
    </message>
    <message>
        <source>Not confirmed since %1</source>
        <translation>Не подтверждено с %1</translation>
    </message>
    <message>
        <source>Not confirmed by the node</source>
        <translation>Не подтверждено нодой</translation>
    </message>
    <message>
        <source>Refresh balances</source>
        <translation>Обновить балансы</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>Копировать адрес в сети %1</translation>
    </message>
    <message>
        <source>Show the %1 address as a QR code</source>
        <translation>Показать адрес в сети %1 как QR-код</translation>
    </message>
    <message>
        <source>Current wallet</source>
        <translation>Текущий кошелёк</translation>
    </message>
    <message>
        <source>No address on this network: the wallet does not know the network&apos;s identifier, so it can show balances only.</source>
        <translation>В этой сети нет адреса: кошелёк не знает идентификатор сети и может показать только балансы.</translation>
    </message>
    <message>
        <source>Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.</source>
        <translation>Нет связи: нода не отвечает. Проверьте, что нода запущена, а в Настройках — режим и адрес ноды; отправка и Web3 ждут её ответа.</translation>
    </message>
    <message>
        <source>A view of the current wallet</source>
        <translation>Вид текущего кошелька</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3ErrorPopup</name>
    <message>
        <source>Web3 Start Failed</source>
        <translation>Не удалось запустить Web3</translation>
    </message>
    <message>
        <source>The port on which the Web3 API server is running is occupied. If you have Vorteline Dashboard running, please turn it off.</source>
        <translation>Порт, на котором работает сервер Web3 API, занят. Если у вас запущен Vorteline Dashboard, закройте его.</translation>
    </message>
    <message>
        <source>Don&apos;t show again</source>
        <translation>Больше не показывать</translation>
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
        <translation>Локальное подключение</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Открыть в браузере</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Session Details</source>
        <translation>Сведения о сессии</translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation>Протокол:</translation>
    </message>
    <message>
        <source>Session ID:</source>
        <translation>ID сессии:</translation>
    </message>
    <message>
        <source>Allowed Methods:</source>
        <translation>Разрешённые методы:</translation>
    </message>
    <message>
        <source>All methods allowed</source>
        <translation>Разрешены все методы</translation>
    </message>
    <message>
        <source>No methods specified</source>
        <translation>Методы не указаны</translation>
    </message>
    <message>
        <source>Hide the session&apos;s details</source>
        <translation>Скрыть сведения о сеансе</translation>
    </message>
    <message>
        <source>Show the session&apos;s details</source>
        <translation>Показать сведения о сеансе</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3SessionsPanel</name>
    <message>
        <source>Connected dApps</source>
        <translation>Подключённые dApp</translation>
    </message>
    <message numerus="yes">
        <source>Web3: %n active session(s)</source>
        <translation>
            <numerusform>Web3: %n активная сессия</numerusform>
            <numerusform>Web3: %n активные сессии</numerusform>
            <numerusform>Web3: %n активных сессий</numerusform>
        </translation>
    </message>
    <message>
        <source>Web3: Ready</source>
        <translation>Web3: готово</translation>
    </message>
    <message>
        <source>Web3: Disconnected</source>
        <translation>Web3: отключено</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message>
        <source>Waiting for dApp response</source>
        <translation>Ожидание ответа dApp</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>Нет активных сессий</translation>
    </message>
    <message>
        <source>Web3 Links</source>
        <translation>Ссылки Web3</translation>
    </message>
    <message>
        <source>No connected sites yet</source>
        <translation>Подключённых сайтов пока нет</translation>
    </message>
    <message>
        <source>Remove site</source>
        <translation>Удалить сайт</translation>
    </message>
    <message>
        <source>Disconnect Session?</source>
        <translation>Отключить сессию?</translation>
    </message>
    <message>
        <source>Disconnect from</source>
        <translation>Отключиться от</translation>
    </message>
    <message>
        <source>this dApp</source>
        <translation>этого dApp</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>The WalletConnect relay cannot be reached now. Check the Internet connection and try again.</source>
        <translation>Ретранслятор WalletConnect сейчас недоступен. Проверьте подключение к интернету и попробуйте снова.</translation>
    </message>
    <message>
        <source>The pairing did not succeed: %1</source>
        <translation>Сопряжение не удалось: %1</translation>
    </message>
    <message>
        <source>The pairing did not succeed. Copy a new link from the dApp and try again.</source>
        <translation>Сопряжение не удалось. Скопируйте новую ссылку из dApp и попробуйте снова.</translation>
    </message>
    <message>
        <source>older entry: name only</source>
        <translation>старая запись: только имя</translation>
    </message>
    <message>
        <source>Allow %1</source>
        <translation>Разрешить %1</translation>
    </message>
    <message>
        <source>Remove the site %1</source>
        <translation>Удалить сайт %1</translation>
    </message>
    <message>
        <source>WalletConnect link</source>
        <translation>Ссылка WalletConnect</translation>
    </message>
</context>
<context>
    <name>ZyrWebServerController</name>
    <message>
        <source>The port %1 of the Web3 API is held by another program.</source>
        <translation>Порт %1 Web3 API занят другой программой.</translation>
    </message>
    <message>
        <source>The port %1 of the Web3 API is held by another program of your own user.</source>
        <translation>Порт %1 Web3 API занят другой программой вашего же пользователя.</translation>
    </message>
    <message>
        <source>The port %1 of the Web3 API is held by a program of another user, &quot;%2&quot;: the wallet does not serve dApps until that program lets it go.</source>
        <translation>Порт %1 Web3 API занят программой другого пользователя, «%2»: кошелёк не обслуживает dApps, пока эта программа его не освободит.</translation>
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
        <translation>Загрузка...</translation>
    </message>
</context>
</TS>
