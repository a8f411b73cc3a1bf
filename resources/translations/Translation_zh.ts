<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh">
<context>
    <name>AllNodesBlock</name>
    <message>
        <source>Available nodes </source>
        <translation>可用节点 </translation>
    </message>
</context>
<context>
    <name>CertificateInfoItem</name>
    <message>
        <source>Date of creation</source>
        <translation>创建日期</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>域名</translation>
    </message>
    <message>
        <source>Expiration date</source>
        <translation>到期日期</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>组织</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>全名</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>电子邮件</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>签名类型</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>隐私</translation>
    </message>
    <message>
        <source>Ownership</source>
        <translation>所有权</translation>
    </message>
    <message>
        <source>Public key</source>
        <translation>公钥</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>元数据</translation>
    </message>
    <message>
        <source>Info about certificate</source>
        <translation>证书信息</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>已复制</translation>
    </message>
</context>
<context>
    <name>CreateCertificateItem</name>
    <message>
        <source>Domain</source>
        <translation>域名</translation>
    </message>
    <message>
        <source>Expiration date (DD.MM.YYYY)</source>
        <translation>到期日期 (DD.MM.YYYY)</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>组织</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>全名</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>电子邮件</translation>
    </message>
    <message>
        <source>Recovery certificate</source>
        <translation>恢复证书</translation>
    </message>
    <message>
        <source>Create certificate</source>
        <translation>创建证书</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>必填</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Certificate storage location</source>
        <translation>证书存储位置</translation>
    </message>
    <message>
        <source>Wallet - the ownership rights of the created certificate</source>
        <translation>钱包 - 所创建证书的所有权</translation>
    </message>
    <message>
        <source>belong to the Vortelne Wallet application.</source>
        <translation>归属于 Vortelne Wallet 应用程序。</translation>
    </message>
    <message>
        <source>Node - the ownership rights of the created certificate</source>
        <translation>节点 - 所创建证书的所有权</translation>
    </message>
    <message>
        <source>belong to node</source>
        <translation>归属于节点</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>节点</translation>
    </message>
    <message>
        <source>Using the seed phrase</source>
        <translation>使用助记词</translation>
    </message>
    <message>
        <source>Generation</source>
        <translation>生成</translation>
    </message>
    <message>
        <source>Generation with seed</source>
        <translation>使用助记词生成</translation>
    </message>
    <message>
        <source>Recovery method</source>
        <translation>恢复方式</translation>
    </message>
    <message>
        <source>24 words</source>
        <translation>24 个单词</translation>
    </message>
    <message>
        <source>12 words</source>
        <translation>12 个单词</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>可选</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CreateFinishedItem</name>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>CreateOrder</name>
    <message>
        <source>Order not found</source>
        <translation>未找到订单</translation>
    </message>
    <message>
        <source>Order loaded</source>
        <translation>订单已加载</translation>
    </message>
    <message>
        <source>Maximum available: </source>
        <translation>最大可用: </translation>
    </message>
    <message>
        <source>AoN policy: You must buy the entire order (</source>
        <translation>AoN 策略: 您必须购买整个订单 (</translation>
    </message>
    <message>
        <source>Minimum required: </source>
        <translation>最低要求: </translation>
    </message>
    <message>
        <source>No wallet selected</source>
        <translation>未选择钱包</translation>
    </message>
    <message>
        <source>Select token pair</source>
        <translation>选择代币交易对</translation>
    </message>
    <message>
        <source>Node is not installed</source>
        <translation>节点未安装</translation>
    </message>
    <message>
        <source>Node services are disabled</source>
        <translation>节点服务已禁用</translation>
    </message>
    <message>
        <source>Node is not connected</source>
        <translation>节点未连接</translation>
    </message>
    <message>
        <source>Network is offline</source>
        <translation>网络离线</translation>
    </message>
    <message>
        <source>Network is syncing</source>
        <translation>网络正在同步</translation>
    </message>
    <message>
        <source>Enter pay amount</source>
        <translation>输入支付数量</translation>
    </message>
    <message>
        <source>Enter receive amount</source>
        <translation>输入接收数量</translation>
    </message>
    <message>
        <source>Insufficient balance</source>
        <translation>余额不足</translation>
    </message>
    <message>
        <source>Insufficient %1 balance to pay commission</source>
        <translation>%1 余额不足，无法支付手续费</translation>
    </message>
    <message>
        <source>Enter order hash</source>
        <translation>输入订单哈希</translation>
    </message>
    <message>
        <source>Load order first</source>
        <translation>请先加载订单</translation>
    </message>
    <message>
        <source>Amount exceeds available in order</source>
        <translation>数量超过订单中的可用数量</translation>
    </message>
    <message>
        <source>Min fill value cannot exceed receive amount</source>
        <translation>最小成交数额不能超过接收数量</translation>
    </message>
    <message>
        <source>Percentage must be between 0 and 100</source>
        <translation>百分比必须介于 0 到 100 之间</translation>
    </message>
    <message>
        <source>Failed to get preliminary market execution data</source>
        <translation>无法获取初步的市场执行数据</translation>
    </message>
    <message>
        <source>Order removed</source>
        <translation>订单已删除</translation>
    </message>
    <message>
        <source>Order updated</source>
        <translation>订单已更新</translation>
    </message>
    <message>
        <source>All orders cancelled</source>
        <translation>所有订单已取消</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>市价</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>限价</translation>
    </message>
    <message>
        <source>By hash</source>
        <translation>按哈希</translation>
    </message>
    <message>
        <source>Type or paste order hash</source>
        <translation>输入或粘贴订单哈希</translation>
    </message>
    <message>
        <source>Find order</source>
        <translation>查找订单</translation>
    </message>
    <message>
        <source>Available to buy</source>
        <translation>可买入</translation>
    </message>
    <message>
        <source>Fill policy</source>
        <translation>成交策略</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>from origin</source>
        <translation>相对原始</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>任意</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>余额: </translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>汇率</translation>
    </message>
    <message>
        <source>Price per %1</source>
        <translation>每 %1 价格</translation>
    </message>
    <message>
        <source>Set to market</source>
        <translation>设为市价</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>AON (All or Nothing)</source>
        <translation>AON (全部或无)</translation>
    </message>
    <message>
        <source>Min Amount</source>
        <translation>最小数量</translation>
    </message>
    <message>
        <source>Min Percent</source>
        <translation>最小百分比</translation>
    </message>
    <message>
        <source>Min % from Origin</source>
        <translation>相对原始的最小 %</translation>
    </message>
    <message>
        <source>Min Value</source>
        <translation>最小数额</translation>
    </message>
    <message>
        <source>Min %</source>
        <translation>最小 %</translation>
    </message>
    <message>
        <source>Leftover</source>
        <translation>剩余部分</translation>
    </message>
    <message>
        <source>Creates an order for the remaining amount if there are no suitable orders in the book during execution</source>
        <translation>如果执行时订单簿中没有合适的订单，则为剩余数量创建订单</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Rate cap</source>
        <translation>汇率上限</translation>
    </message>
    <message>
        <source>Limits order selection by rate, excluding any orders that exceed the specified value.</source>
        <translation>按汇率限制订单选择，排除所有超过指定值的订单。</translation>
    </message>
    <message>
        <source>Max rate</source>
        <translation>最高汇率</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总额</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>创建订单</translation>
    </message>
    <message>
        <source>Buy %1</source>
        <translation>买入 %1</translation>
    </message>
    <message>
        <source>Create new order</source>
        <translation>创建新订单</translation>
    </message>
    <message>
        <source>Name of order</source>
        <translation>订单名称</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>地区</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>days</source>
        <translation>天</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>This is a preliminary estimate based on the last market trade. Click &quot;%1&quot; below to get detailed execution data.</source>
        <translation>这是基于最近一笔市场成交的初步估算。点击下方的“%1”以获取详细的成交数据。</translation>
    </message>
    <message>
        <source>Insufficient %1 balance to pay service fee</source>
        <translation>%1 余额不足以支付服务费</translation>
    </message>
    <message>
        <source>MIN</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Expiration</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>GTC (Good Till Cancel)</source>
        <translation>GTC（撤单前有效）</translation>
    </message>
    <message>
        <source>Tokens amount</source>
        <translation>代币数量</translation>
    </message>
    <message>
        <source>Network Fee</source>
        <translation>网络费</translation>
    </message>
    <message>
        <source>Service Fee</source>
        <translation>服务费</translation>
    </message>
    <message>
        <source>Validator Fee</source>
        <translation>验证者费</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>金额过大</translation>
    </message>
</context>
<context>
    <name>CreateSharedFundsBottomScreen</name>
    <message>
        <source>New shared fund</source>
        <translation>新建共享资金</translation>
    </message>
</context>
<context>
    <name>DefaultSharedFundsRightPanel</name>
    <message>
        <source>Actions</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Create shared fund</source>
        <translation>创建共享资金</translation>
    </message>
</context>
<context>
    <name>DetailsSharedFundsBottomScreen</name>
    <message>
        <source>Shared funds details</source>
        <translation>共享资金详情</translation>
    </message>
</context>
<context>
    <name>DetailsSharedFundsRightPanel</name>
    <message>
        <source>Shared funds details</source>
        <translation>共享资金详情</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>DexConfirmPopup</name>
    <message>
        <source>Insufficient %1 balance to pay commission</source>
        <translation>%1 余额不足，无法支付手续费</translation>
    </message>
    <message>
        <source>Cancel All
Queued!</source>
        <translation>全部取消
已加入队列！</translation>
    </message>
    <message>
        <source>Migration
Queued!</source>
        <translation>迁移
已加入队列！</translation>
    </message>
    <message>
        <source>Migration
Completed!</source>
        <translation>迁移
已完成！</translation>
    </message>
    <message>
        <source>Cancel
Queued!</source>
        <translation>取消
已加入队列！</translation>
    </message>
    <message>
        <source>Limit order</source>
        <translation>限价单</translation>
    </message>
    <message>
        <source>Order confirm</source>
        <translation>订单确认</translation>
    </message>
    <message>
        <source>Buy by hash</source>
        <translation>按哈希买入</translation>
    </message>
    <message>
        <source>Cancel order</source>
        <translation>取消订单</translation>
    </message>
    <message>
        <source>Cancel legacy order</source>
        <translation>取消旧版订单</translation>
    </message>
    <message>
        <source>Cancel All Orders</source>
        <translation>取消所有订单</translation>
    </message>
    <message>
        <source>Migration</source>
        <translation>迁移</translation>
    </message>
    <message>
        <source>Limit Order</source>
        <translation>限价单</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>市价</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>订单</translation>
    </message>
    <message>
        <source>By Hash</source>
        <translation>按哈希</translation>
    </message>
    <message>
        <source>Orders to Cancel</source>
        <translation>待取消订单</translation>
    </message>
    <message>
        <source>Migration Order</source>
        <translation>迁移订单</translation>
    </message>
    <message>
        <source>Order to Cancel</source>
        <translation>待取消订单</translation>
    </message>
    <message>
        <source>Rate per %1</source>
        <translation>每 %1 汇率</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>支付</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Dry-run precheck</source>
        <translation>试运行预检</translation>
    </message>
    <message>
        <source>Orders: %1</source>
        <translation>订单: %1</translation>
    </message>
    <message>
        <source>Rate range</source>
        <translation>汇率范围</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>哈希</translation>
    </message>
    <message>
        <source>Fill Policy</source>
        <translation>成交策略</translation>
    </message>
    <message>
        <source>All or Nothing</source>
        <translation>全部或无</translation>
    </message>
    <message>
        <source>Min Amount: %1</source>
        <translation>最小数量: %1</translation>
    </message>
    <message>
        <source>Min Percent: %1%</source>
        <translation>最小百分比: %1%</translation>
    </message>
    <message>
        <source>Min from Origin: %1%</source>
        <translation>相对原始最小值: %1%</translation>
    </message>
    <message>
        <source>Leftover</source>
        <translation>剩余部分</translation>
    </message>
    <message>
        <source>Max execution rate</source>
        <translation>最高执行汇率</translation>
    </message>
    <message>
        <source>Availability</source>
        <translation>可用性</translation>
    </message>
    <message>
        <source>Number of orders</source>
        <translation>订单数量</translation>
    </message>
    <message numerus="yes">
        <source>%n orders</source>
        <translation>
            <numerusform>%n 个订单</numerusform>
        </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>交易对</translation>
    </message>
    <message>
        <source>New Rate</source>
        <translation>新汇率</translation>
    </message>
    <message>
        <source>Total fee</source>
        <translation>总费用</translation>
    </message>
    <message>
        <source>This action cannot be undone. The order will be permanently removed from the order book.</source>
        <translation>此操作无法撤销。该订单将从订单簿中永久删除。</translation>
    </message>
    <message>
        <source>This action cannot be undone. The legacy order will be permanently cancelled and your tokens will be returned.</source>
        <translation>此操作无法撤销。该旧版订单将被永久取消，您的代币将被退回。</translation>
    </message>
    <message>
        <source>This action cannot be undone. All orders will be permanently removed from the order book.</source>
        <translation>此操作无法撤销。所有订单将从订单簿中永久删除。</translation>
    </message>
    <message>
        <source>If matches exist your order will be instantly executed.
Your order will be migrated to the new DEX system. The order parameters will be preserved.</source>
        <translation>如果存在匹配订单，您的订单将立即执行。
您的订单将迁移到新的 DEX 系统，订单参数将保持不变。</translation>
    </message>
    <message>
        <source>Real execution values are calculated using current matching orders from dry-run</source>
        <translation>实际执行数值根据试运行中当前匹配的订单计算</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>取消订单</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>全部取消</translation>
    </message>
    <message>
        <source>Migrate</source>
        <translation>迁移</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>哈希已复制</translation>
    </message>
    <message>
        <source>If there are no matching orders on the market, a new order will be created at the specified rate</source>
        <translation>如果市场上没有匹配的订单，将按指定汇率创建新订单</translation>
    </message>
    <message>
        <source>Only orders with rate greater than or equal to this value will be used during execution</source>
        <translation>执行时只使用汇率大于或等于此值的订单</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Network Fee</source>
        <translation>网络费</translation>
    </message>
    <message>
        <source>Service Fee</source>
        <translation>服务费</translation>
    </message>
    <message>
        <source>Validator Fee</source>
        <translation>验证者费</translation>
    </message>
</context>
<context>
    <name>DexDonePopup</name>
    <message>
        <source>Order Created</source>
        <translation>订单已创建</translation>
    </message>
    <message>
        <source>Trade Executed</source>
        <translation>交易已执行</translation>
    </message>
    <message>
        <source>Order Cancelled</source>
        <translation>订单已取消</translation>
    </message>
    <message>
        <source>Orders Cancelled</source>
        <translation>订单已取消</translation>
    </message>
    <message>
        <source>Order Migrated</source>
        <translation>订单已迁移</translation>
    </message>
    <message>
        <source>Order Creation
Queued!</source>
        <translation>订单创建
已加入队列！</translation>
    </message>
    <message>
        <source>Trade
Queued!</source>
        <translation>交易
已加入队列！</translation>
    </message>
    <message>
        <source>Cancellation
Queued!</source>
        <translation>取消
已加入队列！</translation>
    </message>
    <message>
        <source>Cancelled All
Queued!</source>
        <translation>全部取消
已加入队列！</translation>
    </message>
    <message>
        <source>Migration
Queued!</source>
        <translation>迁移
已加入队列！</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Queued!</source>
        <translation>已加入队列！</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>成功！</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>View trade history</source>
        <translation>查看成交历史</translation>
    </message>
    <message>
        <source>View orders</source>
        <translation>查看订单</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>哈希已复制</translation>
    </message>
</context>
<context>
    <name>DexGraph</name>
    <message>
        <source>Candles</source>
        <translation>K 线</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>折线</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>收盘</translation>
    </message>
    <message>
        <source>Save Chart Screenshot</source>
        <translation>保存图表截图</translation>
    </message>
    <message>
        <source>PNG Images (*.png)</source>
        <translation>PNG 图像 (*.png)</translation>
    </message>
    <message>
        <source>Screenshot saved</source>
        <translation>截图已保存</translation>
    </message>
    <message>
        <source>Failed to save screenshot</source>
        <translation>保存截图失败</translation>
    </message>
</context>
<context>
    <name>DexLightweightChart</name>
    <message>
        <source>Chart WebView failed to load</source>
        <translation>图表 WebView 加载失败</translation>
    </message>
    <message>
        <source>No data for view</source>
        <translation>无可显示的数据</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
</context>
<context>
    <name>DiagFormat</name>
    <message>
        <source>%1 d %2</source>
        <translation>%1 天 %2</translation>
    </message>
</context>
<context>
    <name>DiagNodesBlock</name>
    <message>
        <source>Search node by mac address</source>
        <translation>按 MAC 地址搜索节点</translation>
    </message>
</context>
<context>
    <name>ExchangeBuySellPanel</name>
    <message>
        <source>Error. Enter the amount and the price as numbers</source>
        <translation>错误。请以数字形式输入数量和价格</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>余额:</translation>
    </message>
    <message>
        <source>Buy %1</source>
        <translation>买入 %1</translation>
    </message>
    <message>
        <source>Sell %1</source>
        <translation>卖出 %1</translation>
    </message>
</context>
<context>
    <name>ExchangeChartPanel</name>
    <message>
        <source>Regular mode</source>
        <translation>常规模式</translation>
    </message>
    <message>
        <source>Advanced mode</source>
        <translation>高级模式</translation>
    </message>
    <message>
        <source>Preparing data...</source>
        <translation>正在准备数据...</translation>
    </message>
    <message>
        <source>24h High</source>
        <translation>24h 最高</translation>
    </message>
    <message>
        <source>24h Low</source>
        <translation>24h 最低</translation>
    </message>
    <message>
        <source>Open: </source>
        <translation>开: </translation>
    </message>
    <message>
        <source>High: </source>
        <translation>高: </translation>
    </message>
    <message>
        <source>Low: </source>
        <translation>低: </translation>
    </message>
    <message>
        <source>Close: </source>
        <translation>收: </translation>
    </message>
    <message>
        <source>Change: </source>
        <translation>涨跌: </translation>
    </message>
</context>
<context>
    <name>ExchangeCreateOrder</name>
    <message>
        <source>Error. Enter the amount and the price as numbers</source>
        <translation>错误。请以数字形式输入数量和价格</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>创建订单</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>余额:</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>卖出 </translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>买入 </translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>限价</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>市价</translation>
    </message>
    <message>
        <source>Stop limit</source>
        <translation>止损限价</translation>
    </message>
</context>
<context>
    <name>ExchangeHome</name>
    <message>
        <source>Create order</source>
        <translation>创建订单</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>我的订单</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>订单</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderBook</name>
    <message>
        <source>Orders</source>
        <translation>订单</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总额</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderFields</name>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Not</source>
        <translation>不限</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 天</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 天</translation>
    </message>
    <message>
        <source>3 days</source>
        <translation>3 天</translation>
    </message>
    <message>
        <source>Expires in</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.</source>
        <translation>警告！要解除质押，您用于质押的钱包中必须持有与质押时完全相同数量的 zorb。</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Amount of %1 for sale</source>
        <translation>出售的 %1 数量</translation>
    </message>
    <message>
        <source>Amount of %1 to receive</source>
        <translation>接收的 %1 数量</translation>
    </message>
    <message>
        <source>Total %1 to receive</source>
        <translation>接收的 %1 总额</translation>
    </message>
    <message>
        <source>Total %1 for sale</source>
        <translation>出售的 %1 总额</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>金额过大</translation>
    </message>
</context>
<context>
    <name>ExchangeOrderResult</name>
    <message>
        <source>Order creation
error!</source>
        <translation>订单创建
出错！</translation>
    </message>
    <message>
        <source>Placed to queue</source>
        <translation>已加入队列</translation>
    </message>
    <message>
        <source>Order created
successfully!</source>
        <translation>订单
创建成功！</translation>
    </message>
    <message>
        <source>Click on «Orders» to view
the status of your order</source>
        <translation>点击«订单»查看
您的订单状态</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>ExchangeOrders</name>
    <message>
        <source>Orders</source>
        <translation>订单</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>我的订单</translation>
    </message>
    <message>
        <source>Order history</source>
        <translation>订单历史</translation>
    </message>
    <message>
        <source>Placed to queue</source>
        <translation>已加入队列</translation>
    </message>
    <message>
        <source>Order removed</source>
        <translation>订单已删除</translation>
    </message>
    <message>
        <source>Error order remove</source>
        <translation>删除订单出错</translation>
    </message>
    <message>
        <source>Last update</source>
        <translation>最后更新</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>交易对</translation>
    </message>
    <message>
        <source>Amount (</source>
        <translation>数量 (</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>You pay</source>
        <translation>您支付</translation>
    </message>
    <message>
        <source>Your receive</source>
        <translation>您接收</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Order rate</source>
        <translation>订单汇率</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>已成交</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>买入 </translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>卖出 </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>时间段</translation>
    </message>
    <message>
        <source>1 Day</source>
        <translation>1 天</translation>
    </message>
    <message>
        <source>1 Week</source>
        <translation>1 周</translation>
    </message>
    <message>
        <source>1 Month</source>
        <translation>1 个月</translation>
    </message>
    <message>
        <source>3 Month</source>
        <translation>3 个月</translation>
    </message>
    <message>
        <source>6 Month</source>
        <translation>6 个月</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>全部时间</translation>
    </message>
    <message>
        <source>Order details</source>
        <translation>订单详情</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Order Hash</source>
        <translation>订单哈希</translation>
    </message>
    <message>
        <source>Sell Token</source>
        <translation>卖出代币</translation>
    </message>
    <message>
        <source>Buy Token</source>
        <translation>买入代币</translation>
    </message>
    <message>
        <source>Created Unix Time</source>
        <translation>创建时间 (Unix)</translation>
    </message>
</context>
<context>
    <name>ExchangePairSelector</name>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>交易对</translation>
    </message>
</context>
<context>
    <name>ExchangeSwapForm</name>
    <message>
        <source>Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.</source>
        <translation>警告！要解除质押，您用于质押的钱包中必须持有与质押时完全相同数量的 zorb。</translation>
    </message>
    <message>
        <source>There are not enough tokens available. Not enough to pay the network usage fee. 
%1
%2</source>
        <translation>可用代币不足，无法支付网络使用费。
%1
%2</translation>
    </message>
    <message>
        <source>Fee = %1</source>
        <translation>手续费 = %1</translation>
    </message>
    <message>
        <source>Current value = %1</source>
        <translation>当前值 = %1</translation>
    </message>
    <message>
        <source>There are not enough tokens available. Not enough to pay the fee. 
%1
%2</source>
        <translation>可用代币不足，无法支付手续费。
%1
%2</translation>
    </message>
    <message>
        <source>There are not enough tokens available, taking into account all commissions. 
%1
%2</source>
        <translation>计入所有手续费后，可用代币不足。
%1
%2</translation>
    </message>
    <message>
        <source>Necessary = %1</source>
        <translation>所需 = %1</translation>
    </message>
    <message>
        <source>Available = %1</source>
        <translation>可用 = %1</translation>
    </message>
    <message>
        <source>Error. Enter the amount and the rate as numbers</source>
        <translation>错误。请以数字形式输入数量和汇率</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>限价</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>市价</translation>
    </message>
    <message>
        <source>You pay</source>
        <translation>您支付</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>余额:</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>You receive</source>
        <translation>您接收</translation>
    </message>
    <message>
        <source>Set to market</source>
        <translation>设为市价</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>创建订单</translation>
    </message>
    <message>
        <source>Limit price is %1% higher than the market. You will be selling your %2 exceedingly cheap</source>
        <translation>限价比市价高 %1%。您将以极低的价格出售您的 %2</translation>
    </message>
    <message>
        <source>Limit price is %1% lower than the market. You will be selling your %2 exceedingly expensive</source>
        <translation>限价比市价低 %1%。您将以极高的价格出售您的 %2</translation>
    </message>
    <message>
        <source>Pay %1 at rate</source>
        <translation>按汇率支付 %1</translation>
    </message>
</context>
<context>
    <name>ExchangeTokenList</name>
    <message>
        <source>Select a token</source>
        <translation>选择代币</translation>
    </message>
    <message>
        <source>Search by name</source>
        <translation>按名称搜索</translation>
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
        <translation>钱包: </translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Token: </source>
        <translation>代币: </translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Token balance: </source>
        <translation>代币余额: </translation>
    </message>
</context>
<context>
    <name>ExpandableFeeWidget</name>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>手续费</translation>
    </message>
</context>
<context>
    <name>FailureWords</name>
    <message>
        <source>Nothing was sent: the wallet does not hold enough for the amount and its fees. Lower the amount or add funds, then try again.</source>
        <translation>未发送任何内容：钱包余额不足以支付金额和手续费。请减少金额或充值后重试。</translation>
    </message>
    <message>
        <source>Nothing was sent: the certificate to sign with could not be read. Check it under Certificates, then try again.</source>
        <translation>未发送任何内容：无法读取用于签名的证书。请在“证书”中检查后重试。</translation>
    </message>
    <message>
        <source>The node did not answer in time: the operation may not have gone out. Look at Last actions before you try again.</source>
        <translation>节点未及时响应：操作可能未发出。重试前请先查看“最近操作”。</translation>
    </message>
    <message>
        <source>The operation did not go out and nothing was sent. Try again; if it fails again, the log says more.</source>
        <translation>操作未执行，未发送任何内容。请重试；如果再次失败，请查看日志了解详情。</translation>
    </message>
    <message>
        <source>Nothing was sent: the node refused the operation (&quot;%1&quot;). Check what you entered and try again.</source>
        <translation>未发送任何内容：节点拒绝了该操作（“%1”）。请检查输入内容后重试。</translation>
    </message>
    <message>
        <source>Nothing was sent: the site&apos;s session ended before the transfer went out.</source>
        <translation>未发送任何内容：在转账发出之前，该网站的会话已结束。</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet could not read the node&apos;s network fee address. Check that the node&apos;s network is set up, then try again.</source>
        <translation>未发送任何内容：钱包无法读取节点的网络费地址。请检查节点的网络是否已设置，然后重试。</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet could not read the node&apos;s network fee. Check that the node&apos;s network is set up, then try again.</source>
        <translation>未发送任何内容：钱包无法读取节点的网络费。请检查节点的网络是否已设置，然后重试。</translation>
    </message>
    <message>
        <source>The node had a fault of its own (HTTP %1) and did not take the operation; nothing you entered is wrong. Try again in a few minutes; if it goes on, the node&apos;s operator has to look at it.</source>
        <translation>节点自身出现故障（HTTP %1），未接受此操作；您输入的内容没有错误。请几分钟后重试；如果仍然失败，需要节点的运营者处理。</translation>
    </message>
    <message>
        <source>The node lists this transfer neither in its mempool nor in its ledger: it may not have been sent. Check the node, then send it again if it is not in the history.</source>
        <translation>节点的内存池和账本中都没有这笔转账：它可能未被发送。请检查节点；如果历史记录中没有它，请重新发送。</translation>
    </message>
    <message>
        <source>Nothing was sent: the disk that holds the wallet&apos;s data (%1) is full. Free some space on it, then send again.</source>
        <translation>未发送任何内容：存放钱包数据的磁盘（%1）已满。请在其上释放一些空间，然后重新发送。</translation>
    </message>
    <message>
        <source>Nothing was sent: the disk that holds the wallet&apos;s data is full. Free some space on it, then send again.</source>
        <translation>未发送任何内容：存放钱包数据的磁盘已满。请在其上释放一些空间，然后重新发送。</translation>
    </message>
    <message>
        <source>Nothing was sent: the folder that holds the wallet&apos;s data (%1) cannot be written to. Check its permissions or free the disk, then send again.</source>
        <translation>未发送任何内容：无法写入存放钱包数据的文件夹（%1）。请检查其权限或释放磁盘空间，然后重新发送。</translation>
    </message>
    <message>
        <source>Nothing was sent: the folder that holds the wallet&apos;s data cannot be written to. Check its permissions or free the disk, then send again.</source>
        <translation>未发送任何内容：无法写入存放钱包数据的文件夹。请检查其权限或释放磁盘空间，然后重新发送。</translation>
    </message>
    <message>
        <source>Nothing was sent: the node does not offer this operation (&quot;%1&quot;); nothing you entered is wrong. Check that the node is set up for it (its version and networks), then try again.</source>
        <translation>未发送任何内容：节点不提供此操作（“%1”）；您输入的内容没有错误。请检查节点是否为此设置（其版本和网络），然后重试。</translation>
    </message>
    <message>
        <source>Nothing was sent: the node&apos;s network fee changed to %1 after you approved. Send again to see the new fee and approve it.</source>
        <translation>未发送任何内容：在您批准后，节点的网络费用变为 %1。请重新发送，查看并批准新的费用。</translation>
    </message>
    <message>
        <source>Nothing was sent: the recipient&apos;s address is of another network than the tokens. Check the address and the network, then try again.</source>
        <translation>未发送任何内容：收款人的地址属于与代币不同的网络。请检查地址和网络，然后重试。</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet is locked, so its key could not sign. Unlock the wallet with its password, then send again.</source>
        <translation>未发送任何内容：钱包已锁定，其密钥无法签名。请用密码解锁钱包，然后重新发送。</translation>
    </message>
    <message>
        <source>Nothing was sent: the wallet stopped the operation before it reached the node (&quot;%1&quot;). Check what you entered and try again.</source>
        <translation>未发送任何内容：钱包在操作到达节点之前就停止了它（“%1”）。请检查您输入的内容，然后重试。</translation>
    </message>
</context>
<context>
    <name>IUIFormatter</name>
    <message>
        <source>Requested by:</source>
        <translation>请求方:</translation>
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
        <translation>DEX 旧版</translation>
    </message>
    <message>
        <source>Validator&apos;s fee</source>
        <translation>验证者费</translation>
    </message>
</context>
<context>
    <name>MasterNodeTexts</name>
    <message>
        <source>Certificate verification</source>
        <translation>证书验证</translation>
    </message>
    <message>
        <source>Creating and verification a certificate</source>
        <translation>正在创建并验证证书</translation>
    </message>
    <message>
        <source>Configuring the node</source>
        <translation>正在配置节点</translation>
    </message>
    <message>
        <source>Rebooting the node</source>
        <translation>正在重启节点</translation>
    </message>
    <message>
        <source>Publishing your node</source>
        <translation>正在发布您的节点</translation>
    </message>
    <message>
        <source>Locking tokens</source>
        <translation>正在锁定代币</translation>
    </message>
    <message>
        <source>Requesting to become a master node</source>
        <translation>正在申请成为主节点</translation>
    </message>
    <message>
        <source>Creating an order for the validator fee</source>
        <translation>正在创建验证者费订单</translation>
    </message>
    <message>
        <source>Deleting an order</source>
        <translation>正在删除订单</translation>
    </message>
    <message>
        <source>Returning the configuration settings</source>
        <translation>正在恢复配置设置</translation>
    </message>
    <message>
        <source>Return of m-tokens</source>
        <translation>退还 m-token</translation>
    </message>
    <message>
        <source>Deleting a node</source>
        <translation>正在删除节点</translation>
    </message>
    <message>
        <source>Stopping the node</source>
        <translation>正在停止节点</translation>
    </message>
    <message>
        <source>Launching the node</source>
        <translation>正在启动节点</translation>
    </message>
    <message>
        <source>There is no certificate name or signature.</source>
        <translation>缺少证书名称或签名。</translation>
    </message>
    <message>
        <source>An empty value was specified for freezing m-tokens.</source>
        <translation>为冻结 m-token 指定了空值。</translation>
    </message>
    <message>
        <source>Other problems. Contact customer support.</source>
        <translation>其他问题。请联系客户支持。</translation>
    </message>
    <message>
        <source>No stake delegate hash found in the mempool.</source>
        <translation>在内存池中未找到质押委托哈希。</translation>
    </message>
    <message>
        <source>No stake delegate hash found in the queue.</source>
        <translation>在队列中未找到质押委托哈希。</translation>
    </message>
    <message>
        <source>There are node configuration problems.</source>
        <translation>节点配置存在问题。</translation>
    </message>
    <message>
        <source>The transaction may have failed.</source>
        <translation>交易可能已失败。</translation>
    </message>
    <message>
        <source>The value of the desired commission was not found.</source>
        <translation>未找到所需的手续费数值。</translation>
    </message>
    <message>
        <source>The transaction was not created.</source>
        <translation>交易未创建。</translation>
    </message>
    <message>
        <source>There was a problem with the detention of tokens, we need to make another attempt.</source>
        <translation>锁定代币时出现问题，需要再次尝试。</translation>
    </message>
    <message>
        <source>The commission payment order has not been created.</source>
        <translation>手续费支付订单未创建。</translation>
    </message>
    <message>
        <source>Couldn&apos;t create a certificate.</source>
        <translation>无法创建证书。</translation>
    </message>
    <message>
        <source>The public key of the certificate was not found.</source>
        <translation>未找到证书的公钥。</translation>
    </message>
    <message>
        <source>Couldn&apos;t copy the file.</source>
        <translation>无法复制文件。</translation>
    </message>
    <message>
        <source>Other problems.</source>
        <translation>其他问题。</translation>
    </message>
    <message>
        <source>The list of nodes has not been received.</source>
        <translation>未收到节点列表。</translation>
    </message>
    <message>
        <source>I couldn&apos;t add a node.</source>
        <translation>无法添加节点。</translation>
    </message>
    <message>
        <source>There was a problem with the return of tokens.</source>
        <translation>退还代币时出现问题。</translation>
    </message>
    <message>
        <source>No stake invalidate hash found in the mempool.</source>
        <translation>在内存池中未找到质押作废哈希。</translation>
    </message>
    <message>
        <source>Problems with stopping the node.</source>
        <translation>停止节点时出现问题。</translation>
    </message>
    <message>
        <source>There is a problem with launching the node. You may not have confirmed the launch.</source>
        <translation>启动节点时出现问题。您可能尚未确认启动。</translation>
    </message>
    <message>
        <source>The previous master node has not been registered yet.</source>
        <translation>上一个主节点尚未注册。</translation>
    </message>
    <message>
        <source>The certificate name is not specified correctly</source>
        <translation>证书名称指定不正确</translation>
    </message>
    <message>
        <source>There is no path to the certificate.</source>
        <translation>缺少证书路径。</translation>
    </message>
    <message>
        <source>The wallet name is not specified.</source>
        <translation>未指定钱包名称。</translation>
    </message>
    <message>
        <source>This wallet name was not found in the list of wallets.</source>
        <translation>在钱包列表中未找到此钱包名称。</translation>
    </message>
    <message>
        <source>You need to unlock your wallet.</source>
        <translation>您需要解锁钱包。</translation>
    </message>
    <message>
        <source>The wallet must belong to the node.</source>
        <translation>钱包必须归属于该节点。</translation>
    </message>
    <message>
        <source>At least 100000 $%1 ready for staking or at least 100 %2 (received for prior stakes in total of at least 100000 $%1)</source>
        <translation>至少 100000 $%1 可用于质押，或至少 100 %2（通过先前累计至少 100000 $%1 的质押获得）</translation>
    </message>
    <message>
        <source>At least 10000 $%1 ready for staking or at least 10 %2 (received for prior stakes in total of at least 10000 $%1)</source>
        <translation>至少 10000 $%1 可用于质押，或至少 10 %2（通过先前累计至少 10000 $%1 的质押获得）</translation>
    </message>
    <message>
        <source>The specified value is less than the minimum required.</source>
        <translation>指定的值低于最低要求。</translation>
    </message>
    <message>
        <source>The balance is less than the stake you entered.</source>
        <translation>余额少于您输入的质押金额。</translation>
    </message>
    <message>
        <source>Your node is not in the network&apos;s node list yet. Retry in a few minutes, or cancel the registration.</source>
        <translation>您的节点尚未出现在网络的节点列表中。请几分钟后重试，或取消注册。</translation>
    </message>
    <message>
        <source>The wallet could not read the node&apos;s state.</source>
        <translation>钱包无法读取节点的状态。</translation>
    </message>
    <message>
        <source>The node&apos;s configuration could not be written.</source>
        <translation>无法写入节点的配置。</translation>
    </message>
    <message>
        <source>The stake amount cannot be read.</source>
        <translation>无法读取质押金额。</translation>
    </message>
    <message>
        <source>The stake to return was not found in the registration.</source>
        <translation>注册中未找到要退回的质押。</translation>
    </message>
    <message>
        <source>The stake transaction was not confirmed in time. Retry to keep following it.</source>
        <translation>质押交易未能及时确认。重试以继续跟踪该交易。</translation>
    </message>
    <message>
        <source>The node&apos;s configuration can only be changed for the node on this computer, in local node mode.</source>
        <translation>只能在本地节点模式下更改本机节点的配置。</translation>
    </message>
    <message>
        <source>The node did not answer in time.</source>
        <translation>节点未能及时响应。</translation>
    </message>
    <message>
        <source>The network has not accepted your node as a master node yet. Retry to keep waiting, or cancel the registration.</source>
        <translation>网络尚未接受您的节点成为主节点。重试以继续等待，或取消注册。</translation>
    </message>
    <message>
        <source>The node&apos;s record could not be removed from the network&apos;s node list.</source>
        <translation>无法从网络的节点列表中移除该节点的记录。</translation>
    </message>
    <message>
        <source>The stake transaction was rejected.</source>
        <translation>质押交易被拒绝。</translation>
    </message>
</context>
<context>
    <name>NetworkWords</name>
    <message>
        <source>Online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>Offline — not connected to the network</source>
        <translation>离线 — 未连接到网络</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>正在启动</translation>
    </message>
    <message>
        <source>Preparing to connect</source>
        <translation>正在准备连接</translation>
    </message>
    <message>
        <source>Connecting to other nodes</source>
        <translation>正在连接其他节点</translation>
    </message>
    <message>
        <source>Connected to other nodes</source>
        <translation>已连接其他节点</translation>
    </message>
    <message>
        <source>Asking for a network address</source>
        <translation>正在请求网络地址</translation>
    </message>
    <message>
        <source>Catching up with the network</source>
        <translation>正在与网络同步</translation>
    </message>
    <message>
        <source>Not known: the node did not say</source>
        <translation>未知：节点未告知</translation>
    </message>
    <message>
        <source>Not known (the node says &quot;%1&quot;)</source>
        <translation>未知（节点显示“%1”）</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Go online</source>
        <translation>连接网络</translation>
    </message>
    <message>
        <source>Go offline</source>
        <translation>断开网络</translation>
    </message>
</context>
<context>
    <name>NewSharedFundsRightPanel</name>
    <message>
        <source>New shared funds</source>
        <translation>新建共享资金</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>OrderBook</name>
    <message>
        <source>Order book</source>
        <translation>订单簿</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Bids</source>
        <translation>买单</translation>
    </message>
    <message>
        <source>Asks</source>
        <translation>卖单</translation>
    </message>
    <message>
        <source>Buy %1%</source>
        <translation>买入 %1%</translation>
    </message>
    <message>
        <source>Sell %1%</source>
        <translation>卖出 %1%</translation>
    </message>
    <message>
        <source>Price(%1)</source>
        <translation>价格(%1)</translation>
    </message>
    <message>
        <source>Amount(%1)</source>
        <translation>数量(%1)</translation>
    </message>
    <message>
        <source>Total(%1)</source>
        <translation>总额(%1)</translation>
    </message>
    <message>
        <source>No orders available</source>
        <translation>暂无订单</translation>
    </message>
</context>
<context>
    <name>OrderDetailsPopup</name>
    <message>
        <source>Order Created</source>
        <translation>订单已创建</translation>
    </message>
    <message>
        <source>Order Closed</source>
        <translation>订单已关闭</translation>
    </message>
    <message>
        <source>Order Updated</source>
        <translation>订单已更新</translation>
    </message>
    <message>
        <source>Market Fill</source>
        <translation>市价成交</translation>
    </message>
    <message>
        <source>Partial Fill</source>
        <translation>部分成交</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>哈希已复制</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>哈希</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>排队中</translation>
    </message>
    <message>
        <source>Initial Amount</source>
        <translation>初始数量</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>剩余</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>汇率</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>操作记录</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>已成交</translation>
    </message>
    <message>
        <source>Remaining: %1 %2</source>
        <translation>剩余: %1 %2</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>挂单中</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>No transactions found</source>
        <translation>未找到交易</translation>
    </message>
    <message>
        <source>Final Amount</source>
        <translation>最终数量</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
</context>
<context>
    <name>OrderForm</name>
    <message>
        <source>Please select network.</source>
        <translation>请选择网络。</translation>
    </message>
    <message>
        <source>Please input price.</source>
        <translation>请输入价格。</translation>
    </message>
    <message>
        <source>Please input amount units.</source>
        <translation>请输入数量单位。</translation>
    </message>
    <message>
        <source>Please input node address in selected network: </source>
        <translation>请输入所选网络中的节点地址: </translation>
    </message>
    <message>
        <source>Please select certifiacte.</source>
        <translation>请选择证书。</translation>
    </message>
    <message>
        <source>Please input region.</source>
        <translation>请输入地区。</translation>
    </message>
    <message>
        <source>Please select continent.</source>
        <translation>请选择大洲。</translation>
    </message>
    <message>
        <source>Please input fee value.</source>
        <translation>请输入手续费数额。</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Node address</source>
        <translation>节点地址</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>交易对</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>已成交</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>汇率</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Order Type</source>
        <translation>订单类型</translation>
    </message>
    <message>
        <source>Date copied</source>
        <translation>日期已复制</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>哈希</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>哈希已复制</translation>
    </message>
    <message>
        <source>Amount copied</source>
        <translation>数量已复制</translation>
    </message>
    <message>
        <source>Buy Token</source>
        <translation>买入代币</translation>
    </message>
    <message>
        <source>Sell Token</source>
        <translation>卖出代币</translation>
    </message>
    <message>
        <source>Rate copied</source>
        <translation>汇率已复制</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Price copied</source>
        <translation>价格已复制</translation>
    </message>
    <message>
        <source>Price Token</source>
        <translation>计价代币</translation>
    </message>
    <message>
        <source>Price Unit</source>
        <translation>价格单位</translation>
    </message>
    <message>
        <source>Node Location</source>
        <translation>节点位置</translation>
    </message>
    <message>
        <source>Location copied</source>
        <translation>位置已复制</translation>
    </message>
    <message>
        <source>Node Address</source>
        <translation>节点地址</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
</context>
<context>
    <name>OrdersTabs</name>
    <message>
        <source>No orders</source>
        <translation>无订单</translation>
    </message>
    <message>
        <source>No trades</source>
        <translation>无成交</translation>
    </message>
    <message>
        <source>No active orders</source>
        <translation>无活跃订单</translation>
    </message>
    <message>
        <source>No order history</source>
        <translation>无订单历史</translation>
    </message>
    <message>
        <source>No migration orders</source>
        <translation>无待迁移订单</translation>
    </message>
    <message>
        <source>Min </source>
        <translation>最小 </translation>
    </message>
    <message>
        <source>% from origin</source>
        <translation>相对原始 %</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>任意</translation>
    </message>
    <message>
        <source>Creating</source>
        <translation>创建中</translation>
    </message>
    <message>
        <source>Removing</source>
        <translation>删除中</translation>
    </message>
    <message>
        <source>Migrating</source>
        <translation>迁移中</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>哈希已复制</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Partial</source>
        <translation>部分</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>活跃</translation>
    </message>
    <message>
        <source>All orders</source>
        <translation>所有订单</translation>
    </message>
    <message>
        <source>My orders</source>
        <translation>我的订单</translation>
    </message>
    <message>
        <source>Trade history</source>
        <translation>成交历史</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Cancel all orders</source>
        <translation>取消所有订单</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史</translation>
    </message>
    <message>
        <source>Migration</source>
        <translation>迁移</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>交易对</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>支付</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>可用</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>汇率</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>in queue</source>
        <translation>在队列中</translation>
    </message>
    <message>
        <source>in mempool</source>
        <translation>在内存池中</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>排队中</translation>
    </message>
    <message>
        <source>Mempool</source>
        <translation>内存池</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>购买</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>This is my order</source>
        <translation>这是我的订单</translation>
    </message>
    <message>
        <source>Operation performed on another device. Insufficient data.</source>
        <translation>该操作在其他设备上执行，数据不足。</translation>
    </message>
    <message>
        <source>Migrate</source>
        <translation>迁移</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>挂单中</translation>
    </message>
    <message>
        <source>Fill policy</source>
        <translation>成交策略</translation>
    </message>
    <message>
        <source>VLScan</source>
        <translation>VLScan</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
</context>
<context>
    <name>PendingWindrawalsSharedFundsRightPanel</name>
    <message>
        <source>Pending withdrawals</source>
        <translation>待处理提取</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>PendingWithdrawalsSharedFundsBottomScreen</name>
    <message>
        <source>Pending Withdrawals</source>
        <translation>待处理提取</translation>
    </message>
</context>
<context>
    <name>PopupBatchTransaction</name>
    <message>
        <source>Invalid recipient address</source>
        <translation>收款地址无效</translation>
    </message>
    <message>
        <source>Enter an amount greater than zero</source>
        <translation>请输入大于零的金额</translation>
    </message>
    <message>
        <source>Not enough funds to pay the fee</source>
        <translation>资金不足，无法支付手续费</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>未找到手续费</translation>
    </message>
    <message>
        <source>No funds of this token</source>
        <translation>没有该代币的资金</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Balance: %1 %2</source>
        <translation>余额: %1 %2</translation>
    </message>
    <message>
        <source>Recipient address</source>
        <translation>收款地址</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Add recipient</source>
        <translation>添加收款人</translation>
    </message>
    <message>
        <source>Network fee: </source>
        <translation>网络费: </translation>
    </message>
    <message>
        <source>Validator fee: </source>
        <translation>验证者费: </translation>
    </message>
    <message>
        <source>Transfer queued</source>
        <translation>转账已加入队列</translation>
    </message>
    <message>
        <source>Transfer sent</source>
        <translation>转账已发送</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>代币</translation>
    </message>
    <message>
        <source>Recipient %1</source>
        <translation>收款人 %1</translation>
    </message>
    <message>
        <source>Remove recipient %1</source>
        <translation>移除收款人 %1</translation>
    </message>
    <message>
        <source>The amounts add up to more than any balance can hold.</source>
        <translation>金额合计超出了任何余额所能容纳的上限。</translation>
    </message>
    <message>
        <source>Not enough %1 to pay the fee: the fee is %2 %1, the balance is %3 %1.</source>
        <translation>%1 不足，无法支付手续费：手续费为 %2 %1，余额为 %3 %1。</translation>
    </message>
    <message>
        <source>Not enough %1: the transfer and its fee need %2 %1, the balance is %3 %1.</source>
        <translation>%1 不足：转账及手续费需要 %2 %1，余额为 %3 %1。</translation>
    </message>
    <message>
        <source>Not enough %1: the transfer needs %2 %1, the balance is %3 %1.</source>
        <translation>%1 不足：转账需要 %2 %1，余额为 %3 %1。</translation>
    </message>
    <message>
        <source>The wallet holds no tokens on %1: choose another network, or receive tokens on this one first.</source>
        <translation>钱包在 %1 上没有代币：请选择其他网络，或先在此网络上接收代币。</translation>
    </message>
    <message>
        <source>This address is of %1, not %2</source>
        <translation>此地址属于 %1 网络，而不是 %2</translation>
    </message>
</context>
<context>
    <name>PopupInfoPanel</name>
    <message>
        <source>System information</source>
        <translation>系统信息</translation>
    </message>
    <message>
        <source>MAC address: </source>
        <translation>MAC 地址: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>CPU 负载: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>内存使用: </translation>
    </message>
    <message>
        <source>System uptime: </source>
        <translation>系统运行时间: </translation>
    </message>
    <message>
        <source>Wallet uptime: </source>
        <translation>钱包运行时间: </translation>
    </message>
    <message>
        <source>Memory: </source>
        <translation>内存: </translation>
    </message>
    <message>
        <source>Memory free: </source>
        <translation>可用内存: </translation>
    </message>
    <message>
        <source>Node version: </source>
        <translation>节点版本: </translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>节点运行时间: </translation>
    </message>
    <message>
        <source>Node status: </source>
        <translation>节点状态: </translation>
    </message>
    <message>
        <source>Node RSS: </source>
        <translation>节点 RSS: </translation>
    </message>
    <message>
        <source>Log size: </source>
        <translation>日志大小: </translation>
    </message>
    <message>
        <source>DB size: </source>
        <translation>数据库大小: </translation>
    </message>
    <message>
        <source>Chain size: </source>
        <translation>链大小: </translation>
    </message>
</context>
<context>
    <name>PopupRefillSharedFundsTransaction</name>
    <message>
        <source>Refill shared funds</source>
        <translation>充值共享资金</translation>
    </message>
</context>
<context>
    <name>PopupWithdrawalSharedFundsTransaction</name>
    <message>
        <source>Request withdrawal</source>
        <translation>申请提取</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; is already running.</source>
        <translation>应用程序“%1”已在运行。</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: %2.</source>
        <translation>应用程序“%1”无法启动：%2。</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: the path of its data folder is too long for this system (%2).</source>
        <translation>应用程序“%1”无法启动：其数据文件夹的路径对此系统来说太长（%2）。</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot start: its single-instance lock %2 cannot be opened (%3).</source>
        <translation>应用程序“%1”无法启动：无法打开其单实例锁 %2（%3）。</translation>
    </message>
</context>
<context>
    <name>QueuedWriteProcessor</name>
    <message>
        <source>Wallet data is not available</source>
        <translation>钱包数据不可用</translation>
    </message>
    <message>
        <source>Network is empty</source>
        <translation>未指定网络</translation>
    </message>
    <message>
        <source>Network %1 not found</source>
        <translation>未找到网络 %1</translation>
    </message>
    <message>
        <source>Wallet address is empty</source>
        <translation>未指定钱包地址</translation>
    </message>
    <message>
        <source>Wallet address not found</source>
        <translation>未找到钱包地址</translation>
    </message>
    <message>
        <source>Wallet not found for address</source>
        <translation>未找到该地址对应的钱包</translation>
    </message>
    <message>
        <source>Wallet %1 not found</source>
        <translation>未找到钱包 %1</translation>
    </message>
    <message>
        <source>Address %1 does not belong to wallet %2</source>
        <translation>地址 %1 不属于钱包 %2</translation>
    </message>
    <message>
        <source>Access to wallet %1 is not allowed</source>
        <translation>不允许访问钱包 %1</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>未找到手续费</translation>
    </message>
    <message>
        <source>Transaction cancelled</source>
        <translation>交易已取消</translation>
    </message>
    <message>
        <source>You cancelled the transaction</source>
        <translation>您已取消该交易</translation>
    </message>
    <message>
        <source>The node&apos;s network fee changed from %1 to %2 %3 after the form read it. Nothing is signed yet: check the new fee, then confirm again.</source>
        <translation>在表单读取后，节点的网络费用从 %1 变为 %2 %3。尚未签名任何内容：请检查新的费用，然后再次确认。</translation>
    </message>
    <message>
        <source>The wallet %1 is locked: its key cannot sign. Unlock it with its password (Wallet, then Unlock) and this approval can be confirmed.</source>
        <translation>钱包 %1 已锁定：其密钥无法签名。请用密码解锁（钱包，然后解锁），之后即可确认此批准。</translation>
    </message>
    <message>
        <source>The wallet %1 is locked: its key cannot sign. Unlock it with its password (Wallet, then Unlock), then ask again.</source>
        <translation>钱包 %1 已锁定：其密钥无法签名。请用密码解锁（钱包，然后解锁），然后再次请求。</translation>
    </message>
</context>
<context>
    <name>RefillBottomScreen</name>
    <message>
        <source>Refill shared funds</source>
        <translation>充值共享资金</translation>
    </message>
</context>
<context>
    <name>RightStackView</name>
    <message>
        <source>Top up</source>
        <translation>充值</translation>
    </message>
    <message>
        <source>Refund</source>
        <translation>退款</translation>
    </message>
    <message>
        <source>Receipts</source>
        <translation>收据</translation>
    </message>
</context>
<context>
    <name>SharedFundsActionsContent</name>
    <message>
        <source>Tag: </source>
        <translation>标签: </translation>
    </message>
    <message>
        <source>Shared fund actions</source>
        <translation>共享资金操作</translation>
    </message>
    <message>
        <source>Refill</source>
        <translation>充值</translation>
    </message>
    <message>
        <source>Request withdrawal</source>
        <translation>申请提取</translation>
    </message>
    <message>
        <source>Pending withdrawals </source>
        <translation>待处理提取 </translation>
    </message>
    <message>
        <source>Verificators </source>
        <translation>核验人 </translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>SharedFundsCreateForm</name>
    <message>
        <source>Tag</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Input the shared fund tag</source>
        <translation>输入共享资金标签</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Add funds</source>
        <translation>添加资金</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>余额: </translation>
    </message>
    <message>
        <source>Verificators</source>
        <translation>核验人</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>Add me as verificator</source>
        <translation>将我添加为核验人</translation>
    </message>
    <message>
        <source>Add wallet address</source>
        <translation>添加钱包地址</translation>
    </message>
    <message>
        <source>Add another address</source>
        <translation>添加其他地址</translation>
    </message>
    <message>
        <source>Signature threshold</source>
        <translation>签名阈值</translation>
    </message>
    <message>
        <source>Minimum required signatures</source>
        <translation>所需最少签名数</translation>
    </message>
    <message>
        <source>Create shared fund</source>
        <translation>创建共享资金</translation>
    </message>
    <message>
        <source>Copy the address of verificator %1</source>
        <translation>复制验证者 %1 的地址</translation>
    </message>
    <message>
        <source>Remove verificator %1</source>
        <translation>移除验证者 %1</translation>
    </message>
</context>
<context>
    <name>SharedFundsDetailsContent</name>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Tx Hash</source>
        <translation>交易哈希</translation>
    </message>
    <message>
        <source>Tx Hash Final</source>
        <translation>最终交易哈希</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余额</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>代币</translation>
    </message>
    <message>
        <source>Creator Address</source>
        <translation>创建者地址</translation>
    </message>
    <message>
        <source>Signature Treshhold</source>
        <translation>签名阈值</translation>
    </message>
    <message>
        <source>Verificators</source>
        <translation>核验人</translation>
    </message>
    <message>
        <source>Waiting Operations Count</source>
        <translation>待处理操作数</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>Waiting Operations Hashes</source>
        <translation>待处理操作哈希</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>哈希已复制</translation>
    </message>
    <message>
        <source>Owner Addresses</source>
        <translation>所有者地址</translation>
    </message>
    <message>
        <source>Copy info</source>
        <translation>复制信息</translation>
    </message>
    <message>
        <source>Details copied</source>
        <translation>详情已复制</translation>
    </message>
</context>
<context>
    <name>SharedFundsDoneContent</name>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>SharedFundsList</name>
    <message>
        <source>Wallet address: </source>
        <translation>钱包地址: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>标签:</translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>地址: </translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>余额:</translation>
    </message>
    <message>
        <source>Verificators:</source>
        <translation>核验人:</translation>
    </message>
    <message>
        <source>Signature threshold:</source>
        <translation>签名阈值:</translation>
    </message>
</context>
<context>
    <name>SharedFundsLogic</name>
    <message>
        <source>&lt;tag is empty&gt;</source>
        <translation>&lt;标签为空&gt;</translation>
    </message>
    <message>
        <source>Invalid wallet address</source>
        <translation>钱包地址无效</translation>
    </message>
    <message>
        <source>Tag is required</source>
        <translation>标签为必填项</translation>
    </message>
    <message>
        <source>Network must be selected</source>
        <translation>必须选择网络</translation>
    </message>
    <message>
        <source>Wallet must be selected</source>
        <translation>必须选择钱包</translation>
    </message>
    <message>
        <source>Selected wallet must be activated</source>
        <translation>所选钱包必须已激活</translation>
    </message>
    <message>
        <source>Cannot get wallet address for selected network</source>
        <translation>无法获取所选网络的钱包地址</translation>
    </message>
    <message>
        <source>Amount is required</source>
        <translation>金额为必填项</translation>
    </message>
    <message>
        <source>Token is not selected</source>
        <translation>未选择代币</translation>
    </message>
    <message>
        <source>At least one verificator address is required</source>
        <translation>至少需要一个核验人地址</translation>
    </message>
    <message>
        <source>Signature threshold is required</source>
        <translation>签名阈值为必填项</translation>
    </message>
    <message>
        <source>Valid positive signature threshold is required</source>
        <translation>需要有效的正数签名阈值</translation>
    </message>
    <message>
        <source>Signature threshold cannot exceed number of verificators</source>
        <translation>签名阈值不能超过核验人数量</translation>
    </message>
    <message>
        <source>Error processing network information</source>
        <translation>处理网络信息时出错</translation>
    </message>
    <message>
        <source>Not enough available tokens. Maximum value with fee = %1.</source>
        <translation>可用代币不足。含手续费的最大数额 = %1。</translation>
    </message>
    <message>
        <source>Not enough available tokens for fee. Balance = %1. Current fee value = %2</source>
        <translation>可用代币不足以支付手续费。余额 = %1。当前手续费 = %2</translation>
    </message>
    <message>
        <source>No tokens for create transaction</source>
        <translation>没有可用于创建交易的代币</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>Network is not available</source>
        <translation>网络不可用</translation>
    </message>
    <message>
        <source>Transaction hash is not available</source>
        <translation>交易哈希不可用</translation>
    </message>
    <message>
        <source>Selected wallet not found</source>
        <translation>未找到所选钱包</translation>
    </message>
    <message>
        <source>Valid refill amount is required</source>
        <translation>需要有效的充值金额</translation>
    </message>
    <message>
        <source>Invalid refill amount</source>
        <translation>充值金额无效</translation>
    </message>
    <message>
        <source>Not enough tokens for refill. Balance = %1. Required = %2</source>
        <translation>代币不足以充值。余额 = %1。所需 = %2</translation>
    </message>
    <message>
        <source>Insufficient funds for transaction</source>
        <translation>资金不足，无法完成交易</translation>
    </message>
    <message>
        <source>At least one recipient is required</source>
        <translation>至少需要一个收款人</translation>
    </message>
    <message>
        <source>Recipient address is required for recipient #</source>
        <translation>收款地址为必填项，收款人 #</translation>
    </message>
    <message>
        <source>Invalid recipient address format for recipient #</source>
        <translation>收款地址格式无效，收款人 #</translation>
    </message>
    <message>
        <source>Valid amount is required for recipient #</source>
        <translation>需要输入有效金额，收款人 #</translation>
    </message>
    <message>
        <source>Invalid amount for recipient #</source>
        <translation>收款人金额无效 #</translation>
    </message>
    <message>
        <source>Total amount must be greater than zero</source>
        <translation>总金额必须大于零</translation>
    </message>
    <message>
        <source>Insufficient shared funds balance. Available: %1 %2, Requested: %3 %2</source>
        <translation>共享资金余额不足。可用: %1 %2，请求: %3 %2</translation>
    </message>
    <message>
        <source>Not enough tokens for fee. Balance = %1. Required fee = %2</source>
        <translation>代币不足以支付手续费。余额 = %1。所需手续费 = %2</translation>
    </message>
    <message>
        <source>Insufficient funds for transaction fee</source>
        <translation>资金不足，无法支付交易手续费</translation>
    </message>
    <message>
        <source>Sign error</source>
        <translation>签名错误</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>排队中</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>已签名</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>金额过大</translation>
    </message>
</context>
<context>
    <name>SharedFundsOwners</name>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
</context>
<context>
    <name>SharedFundsPendingContent</name>
    <message>
        <source>Sign error</source>
        <translation>签名错误</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>已签名</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>时间戳:</translation>
    </message>
    <message>
        <source>Verificators:</source>
        <translation>核验人:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>地址:</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>签名</translation>
    </message>
    <message>
        <source>You have already signed</source>
        <translation>您已签名</translation>
    </message>
</context>
<context>
    <name>SharedFundsRefillForm</name>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>余额: </translation>
    </message>
    <message>
        <source>Validator fee</source>
        <translation>验证者费</translation>
    </message>
    <message>
        <source>Fee cannot be set above maximum: %1</source>
        <translation>手续费不能高于最大值: %1</translation>
    </message>
    <message>
        <source>Fee cannot be set below minimum: %1</source>
        <translation>手续费不能低于最小值: %1</translation>
    </message>
    <message>
        <source>Refill</source>
        <translation>充值</translation>
    </message>
</context>
<context>
    <name>SharedFundsScreen</name>
    <message>
        <source>Create shared fund</source>
        <translation>创建共享资金</translation>
    </message>
    <message>
        <source>Id queue:
</source>
        <translation>队列 ID:
</translation>
    </message>
    <message>
        <source>Id queue copied</source>
        <translation>队列 ID 已复制</translation>
    </message>
    <message>
        <source> address: </source>
        <translation> 地址: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>Show less shared funds</source>
        <translation>收起共享资金</translation>
    </message>
    <message>
        <source>Show all shared funds</source>
        <translation>显示所有共享资金</translation>
    </message>
    <message>
        <source>Shared Fund
Placed to queue</source>
        <translation>共享资金
已加入队列</translation>
    </message>
    <message>
        <source>Shared fund
Created successfully!</source>
        <translation>共享资金
创建成功！</translation>
    </message>
    <message>
        <source>Shared fund
Creating error</source>
        <translation>共享资金
创建出错</translation>
    </message>
    <message>
        <source>Address:
</source>
        <translation>地址:
</translation>
    </message>
    <message>
        <source>Refill
Placed to queue</source>
        <translation>充值
已加入队列</translation>
    </message>
    <message>
        <source>Refill
Successfully!</source>
        <translation>充值
成功！</translation>
    </message>
    <message>
        <source>Refill
Error!</source>
        <translation>充值
出错！</translation>
    </message>
    <message>
        <source>Hash:
</source>
        <translation>哈希:
</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>哈希已复制</translation>
    </message>
    <message>
        <source>Shared funds
Placed to queue</source>
        <translation>共享资金
已加入队列</translation>
    </message>
    <message>
        <source>Shared funds
Created successfully!</source>
        <translation>共享资金
创建成功！</translation>
    </message>
    <message>
        <source>Shared funds
Error create!</source>
        <translation>共享资金
创建出错！</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>复制 %1 地址</translation>
    </message>
</context>
<context>
    <name>SharedFundsVerificatorsContent</name>
    <message>
        <source> total</source>
        <translation> 总计</translation>
    </message>
</context>
<context>
    <name>SharedFundsWithdrawalForm</name>
    <message>
        <source>Invalid wallet address</source>
        <translation>钱包地址无效</translation>
    </message>
    <message>
        <source>No valid recipients found</source>
        <translation>未找到有效收款人</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>One or more recipient addresses belong to a shared fund. Sending tokens to a shared fund address may result in loss of funds. Do you want to continue?</source>
        <translation>一个或多个收款地址属于共享资金。向共享资金地址发送代币可能会导致资金损失。是否继续？</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Select from address book</source>
        <translation>从地址簿中选择</translation>
    </message>
    <message>
        <source>Scan QR code with camera</source>
        <translation>使用摄像头扫描QR 码</translation>
    </message>
    <message>
        <source>Scan QR from file</source>
        <translation>从文件扫描QR 码</translation>
    </message>
    <message>
        <source>Recipient address list</source>
        <translation>收款地址列表</translation>
    </message>
    <message>
        <source>Hide addresses</source>
        <translation>隐藏地址</translation>
    </message>
    <message>
        <source>Show more addresses</source>
        <translation>显示更多地址</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总额</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>总金额</translation>
    </message>
    <message>
        <source>Equal</source>
        <translation>均分</translation>
    </message>
    <message>
        <source>Equal split</source>
        <translation>平均分配</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Custom amounts</source>
        <translation>自定义金额</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Each gets: </source>
        <translation>每个收到: </translation>
    </message>
    <message>
        <source>Each address will receive: </source>
        <translation>每个地址将收到: </translation>
    </message>
    <message>
        <source>Total amount: </source>
        <translation>总金额: </translation>
    </message>
    <message>
        <source>Balance: </source>
        <translation>余额: </translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>The amount is too large</source>
        <translation>金额过大</translation>
    </message>
    <message>
        <source>Copy the shared fund&apos;s address</source>
        <translation>复制共享资金地址</translation>
    </message>
    <message>
        <source>Recipient address</source>
        <translation>收款地址</translation>
    </message>
    <message>
        <source>Add recipient</source>
        <translation>添加收款人</translation>
    </message>
</context>
<context>
    <name>ShellLogic</name>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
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
        <translation>描述:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>证书:</translation>
    </message>
    <message>
        <source>Methods:</source>
        <translation>方法:</translation>
    </message>
    <message>
        <source>Session lifetime:</source>
        <translation>会话有效期:</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n 天</numerusform>
        </translation>
    </message>
    <message>
        <source>Approve</source>
        <translation>批准</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source>Requested by:</source>
        <translation>请求方:</translation>
    </message>
    <message>
        <source>%1 (as the dApp claims; not verified)</source>
        <translation>%1（dApp 自称；未验证）</translation>
    </message>
    <message>
        <source>Unknown (not verified)</source>
        <translation>未知（未验证）</translation>
    </message>
    <message>
        <source>A program on this computer (no web page)</source>
        <translation>本机上的程序（不是网页）</translation>
    </message>
    <message>
        <source>shares its name with another site</source>
        <translation>与另一个站点同名</translation>
    </message>
    <message>
        <source>Networks:</source>
        <translation>网络：</translation>
    </message>
    <message>
        <source>Wallets:</source>
        <translation>钱包：</translation>
    </message>
    <message>
        <source>None with an address on these networks</source>
        <translation>没有在这些网络上有地址的钱包</translation>
    </message>
    <message>
        <source>Access:</source>
        <translation>访问：</translation>
    </message>
    <message>
        <source>It can read these wallets and networks (addresses, balances, history, orders) and ask you to sign; nothing is signed or sent without your approval.</source>
        <translation>它可以读取这些钱包和网络（地址、余额、历史、订单）并请求您签名；未经您批准，不会签名或发送任何内容。</translation>
    </message>
</context>
<context>
    <name>StatsRow</name>
    <message>
        <source>Select pair</source>
        <translation>选择交易对</translation>
    </message>
    <message>
        <source>24h Change</source>
        <translation>24h 涨跌</translation>
    </message>
    <message>
        <source>24h Max</source>
        <translation>24h 最高</translation>
    </message>
    <message>
        <source>24h Min</source>
        <translation>24h 最低</translation>
    </message>
    <message>
        <source>24h Vol</source>
        <translation>24h 成交量</translation>
    </message>
</context>
<context>
    <name>TextDetailsTx</name>
    <message>
        <source>Copy %1</source>
        <translation>复制%1</translation>
    </message>
</context>
<context>
    <name>TokenSelectorPopup</name>
    <message>
        <source>Select token</source>
        <translation>选择代币</translation>
    </message>
    <message>
        <source>Search token...</source>
        <translation>搜索代币...</translation>
    </message>
    <message>
        <source>Pairs with: %1</source>
        <translation>与 %1 的交易对</translation>
    </message>
    <message>
        <source>No tokens found</source>
        <translation>未找到代币</translation>
    </message>
    <message>
        <source>No tokens available</source>
        <translation>无可用代币</translation>
    </message>
</context>
<context>
    <name>TrackedNodesBlock</name>
    <message>
        <source>Tracked nodes </source>
        <translation>跟踪的节点 </translation>
    </message>
</context>
<context>
    <name>TxInfo</name>
    <message>
        <source>Transaction details</source>
        <translation>交易详情</translation>
    </message>
    <message>
        <source>Close the transaction details</source>
        <translation>关闭交易详情</translation>
    </message>
</context>
<context>
    <name>UnpackZip</name>
    <message>
        <source>it is over the size or entry limits of a dApp archive</source>
        <translation>超出了 dApp 压缩包的大小或条目数限制</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>无法读取文件</translation>
    </message>
    <message>
        <source>it unpacks to more than a dApp archive may hold</source>
        <translation>解压后超过了 dApp 压缩包允许的大小</translation>
    </message>
    <message>
        <source>the dApps folder cannot be written</source>
        <translation>无法写入 dApps 文件夹</translation>
    </message>
    <message>
        <source>the entry %1 is damaged or cannot be written</source>
        <translation>条目 %1 已损坏或无法写入</translation>
    </message>
    <message>
        <source>%1 is in the way in the dApps folder</source>
        <translation>%1 在 dApps 文件夹中造成阻碍</translation>
    </message>
</context>
<context>
    <name>VPNOrders</name>
    <message>
        <source>VPN orders</source>
        <translation>VPN 订单</translation>
    </message>
    <message>
        <source>Sort by region</source>
        <translation>按地区排序</translation>
    </message>
    <message>
        <source>Sort by date</source>
        <translation>按日期排序</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>连接错误</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
</context>
<context>
    <name>VerificatorsSharedFundsBottomScreen</name>
    <message>
        <source>Verificators</source>
        <translation>核验人</translation>
    </message>
</context>
<context>
    <name>VerificatorsSharedFundsRightPanel</name>
    <message>
        <source>Verificators</source>
        <translation>核验人</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>WalletLogic</name>
    <message>
        <source>To get started, enter the node address in Settings → General → Remote node address</source>
        <translation>开始使用前，请在 设置 → 常规 → 远程节点地址 中输入节点地址</translation>
    </message>
    <message>
        <source>Waiting for local node connection...</source>
        <translation>正在等待本地节点连接...</translation>
    </message>
    <message>
        <source>Waiting for node connection...</source>
        <translation>正在等待节点连接...</translation>
    </message>
    <message>
        <source>Multi-signature</source>
        <translation>多重签名</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>推荐</translation>
    </message>
    <message>
        <source>Deprecated</source>
        <translation>已弃用</translation>
    </message>
    <message>
        <source>Fill in the name of wallet</source>
        <translation>请填写钱包名称</translation>
    </message>
    <message>
        <source>A wallet with that name already exists.</source>
        <translation>已存在同名钱包。</translation>
    </message>
    <message>
        <source>Wallet password must contain at least 4 characters</source>
        <translation>钱包密码至少需要 4 个字符</translation>
    </message>
    <message>
        <source>You entered two different passwords. Please try again.</source>
        <translation>两次输入的密码不一致。请重试。</translation>
    </message>
    <message>
        <source>Please add at least 2 signature algorithms for multi-signature wallet</source>
        <translation>请为多重签名钱包添加至少 2 种签名算法</translation>
    </message>
    <message>
        <source>Please select signature algorithms for all visible comboboxes</source>
        <translation>请在所有可见的下拉框中选择签名算法</translation>
    </message>
    <message>
        <source>Unexpected server response</source>
        <translation>服务器响应异常</translation>
    </message>
    <message>
        <source>Removed </source>
        <translation>已删除 </translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>无限制</translation>
    </message>
    <message>
        <source>A wallet name cannot hold &quot;/&quot; or be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>钱包名称不能包含 &quot;/&quot;，也不能是 &quot;.&quot; 或 &quot;..&quot;。</translation>
    </message>
    <message>
        <source>Remove error</source>
        <translation>删除出错</translation>
    </message>
    <message>
        <source>The wallet name is too long: it takes %1 of the %2 places a wallet name has (a letter outside A–Z takes two or more). Shorten it.</source>
        <translation>钱包名称过长：它占用了钱包名称 %2 个位置中的 %1 个（A–Z 以外的字母占用两个或更多位置）。请缩短名称。</translation>
    </message>
</context>
<context>
    <name>Web3::WcProtocol</name>
    <message>
        <source>Connection timeout. The dApp did not respond. Please try again with a fresh QR code.</source>
        <translation>连接超时。dApp 未响应。请使用新的QR 码重试。</translation>
    </message>
    <message>
        <source>Connection timeout. The relay cannot be reached. Check the internet connection (or the relay address in the settings) and try again.</source>
        <translation>连接超时。无法连接到中继服务器。请检查网络连接（或设置中的中继地址），然后重试。</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: no wallet has an address on a network it can use. Create or restore a wallet (or wait until the wallets have loaded) and connect again.</source>
        <translation>dApp 的连接请求已被拒绝：没有任何钱包在它可用的网络上拥有地址。请创建或恢复钱包（或等待钱包加载完成），然后重新连接。</translation>
    </message>
    <message>
        <source>This link names the topic of the connected dApp&apos;s session; it is refused. Use a fresh link from the dApp.</source>
        <translation>此链接指向已连接 dApp 会话的主题，已拒绝。请使用 dApp 提供的新链接。</translation>
    </message>
    <message>
        <source>This link&apos;s pairing was already used; it is refused. Use a fresh link from the dApp.</source>
        <translation>此链接的配对已被使用，已拒绝。请使用 dApp 提供的新链接。</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request expired before it was approved. Connect again from the dApp.</source>
        <translation>dApp 的连接请求在批准前已过期。请从 dApp 重新连接。</translation>
    </message>
    <message>
        <source>This WalletConnect link has expired. Copy a fresh link from the dApp.</source>
        <translation>此 WalletConnect 链接已过期。请从 dApp 复制新的链接。</translation>
    </message>
    <message>
        <source>This link&apos;s topic does not belong to its key, so no dApp made it; it is refused. Copy a fresh link from the dApp.</source>
        <translation>此链接的主题与其密钥不符，因此不是 dApp 生成的；已拒绝。请从 dApp 复制新的链接。</translation>
    </message>
    <message>
        <source>The dApp “%1” sends more than %2 messages a second through WalletConnect; the wallet ignores the rest. Disconnect it if this goes on.</source>
        <translation>dApp “%1” 通过 WalletConnect 每秒发送超过 %2 条消息；钱包会忽略其余消息。如果持续如此，请断开它。</translation>
    </message>
    <message>
        <source>A dApp whose WalletConnect link was pasted sends more than %1 messages a second; the wallet ignores the rest.</source>
        <translation>一个粘贴了 WalletConnect 链接的 dApp 每秒发送超过 %1 条消息；钱包会忽略其余消息。</translation>
    </message>
    <message>
        <source>A dApp sent more than %1 connection requests at once; the oldest are refused and their popups closed.</source>
        <translation>一个 dApp 一次发送了超过 %1 个连接请求；最早的请求已被拒绝，其弹窗已关闭。</translation>
    </message>
    <message>
        <source>This connection request is no longer waiting (the dApp sent newer ones, or it went away). Connect again from the dApp.</source>
        <translation>此连接请求已不再等待（dApp 发送了更新的请求或已离开）。请从 dApp 重新连接。</translation>
    </message>
    <message>
        <source>The dApp “%1” asked for no Vorteline network; its connection request was refused.</source>
        <translation>dApp“%1”未请求任何 Vorteline 网络；其连接请求已被拒绝。</translation>
    </message>
    <message>
        <source>The dApp “%1” asked only for networks this wallet does not offer (%2); its connection request was refused.</source>
        <translation>dApp“%1”只请求了本钱包不提供的网络（%2）；其连接请求已被拒绝。</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: the networks it asked for are no longer offered. Connect again from the dApp.</source>
        <translation>dApp 的连接请求已被拒绝：它请求的网络已不再提供。请从 dApp 重新连接。</translation>
    </message>
    <message>
        <source>The dApp “%1” requires networks this wallet does not offer (%2); its connection request was refused.</source>
        <translation>dApp“%1”要求本钱包不提供的网络（%2）；其连接请求已被拒绝。</translation>
    </message>
    <message>
        <source>The dApp&apos;s connection request was refused: a network it requires is no longer offered. Connect again from the dApp.</source>
        <translation>dApp 的连接请求已被拒绝：它要求的网络已不再提供。请从 dApp 重新连接。</translation>
    </message>
</context>
<context>
    <name>Web3ConfirmPopup</name>
    <message>
        <source>Confirmation Required</source>
        <translation>需要确认</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Action required</source>
        <translation>需要操作</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>Web3ConnectPopup</name>
    <message>
        <source>Could not read WalletConnect QR code</source>
        <translation>无法读取 WalletConnect QR 码</translation>
    </message>
    <message>
        <source>Web3 Connect</source>
        <translation>Web3 连接</translation>
    </message>
    <message>
        <source>Relay disconnected</source>
        <translation>中继已断开</translation>
    </message>
    <message numerus="yes">
        <source>Connected (%n sessions)</source>
        <translation>
            <numerusform>已连接 (%n 个会话)</numerusform>
        </translation>
    </message>
    <message>
        <source>Connected, no sessions</source>
        <translation>已连接，无会话</translation>
    </message>
    <message>
        <source>Relay not connected. Check internet connection.</source>
        <translation>中继未连接。请检查网络连接。</translation>
    </message>
    <message>
        <source>Connect to dApp</source>
        <translation>连接到 dApp</translation>
    </message>
    <message>
        <source>Enter WalletConnect URI or scan QR code</source>
        <translation>输入 WalletConnect URI 或扫描QR 码</translation>
    </message>
    <message>
        <source>Scan QR from file</source>
        <translation>从文件扫描QR 码</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Active Sessions</source>
        <translation>活跃会话</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>无活跃会话</translation>
    </message>
    <message>
        <source>Waiting for dApp response</source>
        <translation>正在等待 dApp 响应</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>WalletConnect link</source>
        <translation>WalletConnect 链接</translation>
    </message>
</context>
<context>
    <name>Web3ConnectionsBlock</name>
    <message>
        <source>Connections</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>%1 active</source>
        <translation>%1 个活跃</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message numerus="yes">
        <source>Relay connected (%n sessions)</source>
        <translation>
            <numerusform>中继已连接 (%n 个会话)</numerusform>
        </translation>
    </message>
    <message>
        <source>Relay connected, no sessions</source>
        <translation>中继已连接，无会话</translation>
    </message>
    <message>
        <source>Relay disconnected</source>
        <translation>中继已断开</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>无活跃会话</translation>
    </message>
    <message>
        <source>Relay offline</source>
        <translation>中继离线</translation>
    </message>
    <message>
        <source>Disconnect session</source>
        <translation>断开会话</translation>
    </message>
    <message>
        <source>Web3 Links</source>
        <translation>Web3 链接</translation>
    </message>
    <message>
        <source>Known sites that have connected to Vorteline Wallet.
You can allow or block them from sending requests.</source>
        <translation>已连接到 Vorteline Wallet 的已知站点。
您可以允许或阻止它们发送请求。</translation>
    </message>
    <message>
        <source>No connected sites yet</source>
        <translation>暂无已连接的站点</translation>
    </message>
    <message>
        <source>Remove site</source>
        <translation>移除站点</translation>
    </message>
    <message>
        <source>WalletConnect Manager</source>
        <translation>WalletConnect 管理器</translation>
    </message>
    <message>
        <source>older entry: name only</source>
        <translation>旧条目：仅名称</translation>
    </message>
    <message>
        <source>Allow %1</source>
        <translation>允许 %1</translation>
    </message>
    <message>
        <source>Remove the site %1</source>
        <translation>移除网站 %1</translation>
    </message>
    <message>
        <source>dApp sessions</source>
        <translation>dApp 会话</translation>
    </message>
    <message>
        <source>Sessions of web pages and programs on this computer (through the local Web3 API)
and of dApps connected through WalletConnect (through its relay).</source>
        <translation>本计算机上网页和程序的会话（通过本地 Web3 API）
以及通过 WalletConnect 连接的 dApp 的会话（通过其中继）。</translation>
    </message>
</context>
<context>
    <name>Web3Sessions</name>
    <message>
        <source>Local Application</source>
        <translation>本地应用程序</translation>
    </message>
    <message>
        <source>Connected dApp</source>
        <translation>已连接的 dApp</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>已过期</translation>
    </message>
    <message>
        <source>Expires in %1d %2h</source>
        <translation>%1 天 %2 小时后过期</translation>
    </message>
    <message>
        <source>Expires in %1h %2m</source>
        <translation>%1 小时 %2 分钟后过期</translation>
    </message>
    <message>
        <source>Expires in %1m</source>
        <translation>%1 分钟后过期</translation>
    </message>
    <message>
        <source>dApp:</source>
        <translation>dApp:</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>方法:</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>Disconnect and block the site</source>
        <translation>断开连接并屏蔽该网站</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>保持连接</translation>
    </message>
    <message>
        <source>Keep this dApp connected?</source>
        <translation>保持与此 dApp 的连接？</translation>
    </message>
    <message>
        <source>You rejected %1 requests in a row from %2 (%3). Its further requests wait until you answer here.</source>
        <translation>您已连续拒绝来自 %2（%3）的 %1 个请求。在您于此处作答之前，它的后续请求将保持等待。</translation>
    </message>
</context>
<context>
    <name>Web3UrlValidator</name>
    <message>
        <source>Open dApp</source>
        <translation>打开 dApp</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
</context>
<context>
    <name>WithdrawalBottomScreen</name>
    <message>
        <source>Request withdrawal</source>
        <translation>申请提取</translation>
    </message>
</context>
<context>
    <name>ZWalletController</name>
    <message>
        <source>No wallet selected for export</source>
        <translation>未选择要导出的钱包</translation>
    </message>
    <message>
        <source>Export path not provided</source>
        <translation>未提供导出路径</translation>
    </message>
    <message>
        <source>Wallet &apos;%1&apos; not found</source>
        <translation>未找到钱包“%1”</translation>
    </message>
    <message>
        <source>Export error</source>
        <translation>导出错误</translation>
    </message>
    <message>
        <source>Source wallet file not found</source>
        <translation>未找到源钱包文件</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>已导出</translation>
    </message>
    <message>
        <source>Path not provided</source>
        <translation>未提供路径</translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <translation>文件格式无效</translation>
    </message>
    <message>
        <source>The file is not a wallet file</source>
        <translation>该文件不是钱包文件</translation>
    </message>
    <message>
        <source>Wallet already exists</source>
        <translation>钱包已存在</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>导入错误</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>已导入</translation>
    </message>
    <message>
        <source>The wallet %1 was not imported: its name looks like the name of the wallet %2 (their letters look alike), so the two could be taken for one another. The existing wallet was kept; rename the file to import it under another name.</source>
        <translation>钱包 %1 未导入：其名称看起来像钱包 %2 的名称（字母外观相同），二者可能被混淆。现有钱包已保留；请重命名该文件，以其他名称导入。</translation>
    </message>
    <message>
        <source>The wallet %1 was not imported: a wallet named %2 already exists, and names that differ only by letter case or by how their letters are composed are the same name. The existing wallet was kept; rename the file to import it under another name.</source>
        <translation>钱包 %1 未导入：名为 %2 的钱包已存在，仅大小写或字母组合方式不同的名称视为同一名称。现有钱包已保留；请重命名该文件，以其他名称导入。</translation>
    </message>
</context>
<context>
    <name>ZyrAccessible</name>
    <message>
        <source>Scroll left and right</source>
        <translation>左右滚动</translation>
    </message>
    <message>
        <source>Scroll up and down</source>
        <translation>上下滚动</translation>
    </message>
</context>
<context>
    <name>ZyrAddressBook</name>
    <message>
        <source>Recipient %1 (kept by the wallet)</source>
        <translation>收款人 %1（由钱包保存）</translation>
    </message>
</context>
<context>
    <name>ZyrAddressBookScreen</name>
    <message>
        <source>Enter a name</source>
        <translation>输入名称</translation>
    </message>
    <message>
        <source>Invalid address</source>
        <translation>地址无效</translation>
    </message>
    <message>
        <source>This address is already in the address book</source>
        <translation>该地址已在地址簿中</translation>
    </message>
    <message>
        <source>The contact could not be saved</source>
        <translation>无法保存联系人</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>地址簿</translation>
    </message>
    <message>
        <source>The stored address book could not be read; it was kept aside.</source>
        <translation>无法读取已存储的地址簿；该文件已被另行保留。</translation>
    </message>
    <message>
        <source>No contacts yet</source>
        <translation>暂无联系人</translation>
    </message>
    <message>
        <source>Edit contact</source>
        <translation>编辑联系人</translation>
    </message>
    <message>
        <source>Delete contact</source>
        <translation>删除联系人</translation>
    </message>
    <message>
        <source>New contact</source>
        <translation>新建联系人</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Network (optional)</source>
        <translation>网络 (可选)</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>添加联系人</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Edit the contact %1</source>
        <translation>编辑联系人 %1</translation>
    </message>
    <message>
        <source>Delete the contact %1</source>
        <translation>删除联系人 %1</translation>
    </message>
</context>
<context>
    <name>ZyrAddressQrContent</name>
    <message>
        <source>QR code saved</source>
        <translation>QR 码已保存</translation>
    </message>
    <message>
        <source>Wallet address</source>
        <translation>钱包地址</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>Save QR image</source>
        <translation>保存 QR 图像</translation>
    </message>
    <message>
        <source>Save QR Code</source>
        <translation>保存 QR 码</translation>
    </message>
    <message>
        <source>PNG Image (*.png)</source>
        <translation>PNG 图像 (*.png)</translation>
    </message>
    <message>
        <source>Copy the address</source>
        <translation>复制地址</translation>
    </message>
</context>
<context>
    <name>ZyrAddressQrPopup</name>
    <message>
        <source>Receive</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>ZyrAmount</name>
    <message>
        <source>&quot;%1&quot; or &quot;.&quot;</source>
        <translation>&quot;%1&quot; 或 &quot;.&quot;</translation>
    </message>
    <message>
        <source>Type the amount without group separators, with %1 as the decimal separator.</source>
        <translation>请输入不带千位分隔符的金额，并以 %1 作为小数分隔符。</translation>
    </message>
    <message>
        <source>An amount has only digits and one decimal separator (%1): &quot;%2&quot; is not taken.</source>
        <translation>金额只能包含数字和一个小数分隔符（%1）：不接受 &quot;%2&quot;。</translation>
    </message>
    <message>
        <source>An amount has one decimal separator (%1) and no group separators.</source>
        <translation>金额只能有一个小数分隔符（%1），且不能有千位分隔符。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could be a whole number with a group separator: type it without group separators, or with &quot;%2&quot; as the decimal separator.</source>
        <translation>&quot;%1&quot; 可能是带千位分隔符的整数：请去掉千位分隔符输入，或使用 &quot;%2&quot; 作为小数分隔符。</translation>
    </message>
    <message>
        <source>An amount has at most %1 digits after the decimal point.</source>
        <translation>金额的小数点后最多 %1 位。</translation>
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
        <translation>正在激活 dApp</translation>
    </message>
    <message>
        <source>TOTAL</source>
        <translation>总计</translation>
    </message>
    <message>
        <source>SPEED</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>DOWNLOAD</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>TIME REMAIN</source>
        <translation>剩余时间</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新加载</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ZyrAppsScreen</name>
    <message>
        <source>Web dApps</source>
        <translation>Web dApp</translation>
    </message>
    <message>
        <source>Native dApps</source>
        <translation>原生 dApp</translation>
    </message>
    <message>
        <source>Add dApp</source>
        <translation>添加 dApp</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Loading dApps...</source>
        <translation>正在加载 dApp...</translation>
    </message>
    <message>
        <source>dApps data is loading...</source>
        <translation>正在加载 dApp 数据...</translation>
    </message>
    <message>
        <source>No native dApps installed</source>
        <translation>未安装原生 dApp</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>已验证</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Unverified</source>
        <translation>未验证</translation>
    </message>
    <message>
        <source>Activated</source>
        <translation>已激活</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>Unactivated</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>Please choose a *.zip file</source>
        <translation>请选择 *.zip 文件</translation>
    </message>
    <message>
        <source>Zip files (*.zip)</source>
        <translation>Zip 文件 (*.zip)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>%1 was not installed: %2</source>
        <translation>%1 未安装：%2</translation>
    </message>
    <message>
        <source>Search dApps</source>
        <translation>搜索 dApp</translation>
    </message>
    <message>
        <source>Actions for %1</source>
        <translation>%1 的操作</translation>
    </message>
</context>
<context>
    <name>ZyrAppsTab</name>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Search dApps</source>
        <translation>搜索 dApp</translation>
    </message>
</context>
<context>
    <name>ZyrBarcodeReader</name>
    <message>
        <source>Invalid image</source>
        <translation>图像无效</translation>
    </message>
</context>
<context>
    <name>ZyrBaseMasterNodeRightPanel</name>
    <message>
        <source>Actions</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Import an existing wallet</source>
        <translation>导入现有钱包</translation>
    </message>
    <message>
        <source>Import certificate</source>
        <translation>导入证书</translation>
    </message>
    <message>
        <source>Add service</source>
        <translation>添加服务</translation>
    </message>
    <message>
        <source>Validator Actions</source>
        <translation>验证者操作</translation>
    </message>
    <message>
        <source>Last Actions</source>
        <translation>最近操作</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>订单</translation>
    </message>
    <message>
        <source>Delete Master node</source>
        <translation>删除主节点</translation>
    </message>
    <message>
        <source>Importing a wallet or a certificate into the node is not available yet.</source>
        <translation>尚不支持将钱包或证书导入节点。</translation>
    </message>
</context>
<context>
    <name>ZyrBottomScreen</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>ZyrCertificateActions</name>
    <message>
        <source>Certificate settings</source>
        <translation>证书设置</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Create certificate</source>
        <translation>创建证书</translation>
    </message>
    <message>
        <source>Recovery certificate</source>
        <translation>恢复证书</translation>
    </message>
    <message>
        <source>Recovery certificate from seed phrase</source>
        <translation>通过助记词恢复证书</translation>
    </message>
    <message>
        <source>Import certificate</source>
        <translation>导入证书</translation>
    </message>
    <message>
        <source>Export private certificate to public</source>
        <translation>将私有证书导出为公开证书</translation>
    </message>
    <message>
        <source>Delete certificate</source>
        <translation>删除证书</translation>
    </message>
    <message>
        <source>Export certificate</source>
        <translation>导出证书</translation>
    </message>
    <message>
        <source>Certificates filter</source>
        <translation>证书筛选</translation>
    </message>
</context>
<context>
    <name>ZyrCertificateTab</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Wallet certificates</source>
        <translation>钱包证书</translation>
    </message>
    <message>
        <source>Node certificates</source>
        <translation>节点证书</translation>
    </message>
    <message>
        <source>Public Wallet certificates</source>
        <translation>钱包公开证书</translation>
    </message>
    <message>
        <source>Private Wallet certificates</source>
        <translation>钱包私有证书</translation>
    </message>
    <message>
        <source>Public node certificates</source>
        <translation>节点公开证书</translation>
    </message>
    <message>
        <source>Private node certificates</source>
        <translation>节点私有证书</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Certificate created
successfully</source>
        <translation>证书
创建成功</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>已导入</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>已导出</translation>
    </message>
    <message>
        <source>Error export certificate</source>
        <translation>导出证书出错</translation>
    </message>
    <message>
        <source>Certificate deleted</source>
        <translation>证书已删除</translation>
    </message>
    <message>
        <source>Error delete certificate</source>
        <translation>删除证书出错</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>证书</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>public</source>
        <translation>公开</translation>
    </message>
    <message>
        <source>private</source>
        <translation>私有</translation>
    </message>
    <message>
        <source>Certificate not created.</source>
        <translation>证书未创建。</translation>
    </message>
    <message>
        <source>%1 not correct. Please fill field correctly.</source>
        <translation>%1 不正确。请正确填写该字段。</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Delete certificate %1?</source>
        <translation>删除证书 %1？</translation>
    </message>
    <message>
        <source>Import certificate...</source>
        <translation>导入证书...</translation>
    </message>
    <message>
        <source>Certificate (*.vcert)</source>
        <translation>证书 (*.vcert)</translation>
    </message>
    <message>
        <source>Select destination folder</source>
        <translation>选择目标文件夹</translation>
    </message>
    <message>
        <source>Import Certificate</source>
        <translation>导入证书</translation>
    </message>
    <message>
        <source>Choose where to import the certificate:</source>
        <translation>选择证书的导入位置:</translation>
    </message>
    <message>
        <source>File: </source>
        <translation>文件: </translation>
    </message>
    <message>
        <source>Import to Node</source>
        <translation>导入到节点</translation>
    </message>
    <message>
        <source>Import to Wallet</source>
        <translation>导入到钱包</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Delete certificate</source>
        <translation>删除证书</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Confirm Creation</source>
        <translation>确认创建</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Search certificates</source>
        <translation>搜索证书</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>已导出到 %1</translation>
    </message>
    <message>
        <source>No certificates here yet. Create one or import a .vcert file with the buttons on the right.</source>
        <translation>这里还没有证书。请使用右侧的按钮创建证书或导入 .vcert 文件。</translation>
    </message>
</context>
<context>
    <name>ZyrCertificatesComboBox</name>
    <message>
        <source>Recommended</source>
        <translation>推荐</translation>
    </message>
    <message>
        <source>Deprecated</source>
        <translation>已弃用</translation>
    </message>
    <message>
        <source>All signatures</source>
        <translation>所有签名</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>签名类型</translation>
    </message>
</context>
<context>
    <name>ZyrConfirmPopup</name>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleRightPanel</name>
    <message>
        <source>Last actions</source>
        <translation>最近操作</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleScreenForm</name>
    <message>
        <source>Processing command...</source>
        <translation>正在处理命令...</translation>
    </message>
    <message>
        <source>Type here...</source>
        <translation>在此输入...</translation>
    </message>
</context>
<context>
    <name>ZyrConsoleTopPanel</name>
    <message>
        <source>Console mode: </source>
        <translation>控制台模式: </translation>
    </message>
    <message>
        <source>Switching between Cli or Tool mode</source>
        <translation>在 Cli 与工具模式之间切换</translation>
    </message>
    <message>
        <source>Tool mode is only available in local node mode</source>
        <translation>工具模式仅在本地节点模式下可用</translation>
    </message>
    <message>
        <source>Cli</source>
        <translation>Cli</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>工具</translation>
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
        <translation>已复制</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
</context>
<context>
    <name>ZyrCreateCertificateWithSeedForm</name>
    <message>
        <source>I&apos;m aware that I need to enter the correct seed phrase to recover my certificate</source>
        <translation>我知道需要输入正确的助记词才能恢复我的证书</translation>
    </message>
    <message>
        <source>I&apos;m aware that an incorrect seed phrase will result in a different certificate</source>
        <translation>我知道错误的助记词将生成不同的证书</translation>
    </message>
    <message>
        <source>I&apos;m aware that a certificate seed phrase can&apos;t be generated after certificate creation</source>
        <translation>我知道证书创建后无法再生成证书助记词</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I save the seed phrase correctly I will lose access to my certificate after deleting it</source>
        <translation>我知道如果未正确保存助记词，删除证书后我将无法再访问该证书</translation>
    </message>
    <message>
        <source>Recovery certificate from seed phrase</source>
        <translation>通过助记词恢复证书</translation>
    </message>
    <message>
        <source>Create certificate with seed phrase</source>
        <translation>使用助记词创建证书</translation>
    </message>
    <message>
        <source>Certificate: %1</source>
        <translation>证书: %1</translation>
    </message>
    <message>
        <source>Enter the seed phrase words to recover your certificate. Make sure the words are in the correct order.</source>
        <translation>输入助记词以恢复您的证书。请确保单词顺序正确。</translation>
    </message>
    <message>
        <source>Keep these words in a safe place. They will be required to restore your certificate in case of loss of access to it.</source>
        <translation>请将这些单词保存在安全的地方。如果您无法访问证书，将需要它们来恢复证书。</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Words copied</source>
        <translation>单词已复制</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
</context>
<context>
    <name>ZyrCreateMasterNodeDone</name>
    <message>
        <source>Master node created successfully!</source>
        <translation>主节点创建成功！</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>哈希已复制</translation>
    </message>
    <message>
        <source>The hash from the transaction must be sent to the Vorteline team. There are multiple ways to request approval of your node:</source>
        <translation>必须将交易哈希发送给 Vorteline 团队。您可以通过以下多种方式申请批准您的节点:</translation>
    </message>
    <message>
        <source>Vorteline Support group</source>
        <translation>Vorteline 支持群组</translation>
    </message>
    <message>
        <source>Feedback form</source>
        <translation>反馈表单</translation>
    </message>
    <message>
        <source>Vorteline website</source>
        <translation>Vorteline 网站</translation>
    </message>
    <message>
        <source>master node</source>
        <translation>主节点</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>via the administrator in the %1</source>
        <translation>通过 %1 的管理员</translation>
    </message>
    <message>
        <source>by e-mail to %1</source>
        <translation>发送电子邮件至 %1</translation>
    </message>
    <message>
        <source>via this %1 on the %2</source>
        <translation>通过 %2 上的%1</translation>
    </message>
    <message>
        <source>If using the %1, please specify the topic of your request as %2 and leave a valid e-mail address for the team to contact you.</source>
        <translation>如果使用%1，请将请求主题指定为 %2，并留下有效的电子邮件地址，以便团队与您联系。</translation>
    </message>
    <message>
        <source>Once the network accepts your node as a master node, the wallet goes on by itself: it creates the order for the validator fee and restarts the node. &quot;Done&quot; shows these steps as they run.</source>
        <translation>网络一旦接受您的节点为主节点，钱包将自动继续：创建验证者费用订单并重启节点。“完成”会显示这些步骤的进度。</translation>
    </message>
</context>
<context>
    <name>ZyrCreateOrderMasterNode</name>
    <message>
        <source>Create order</source>
        <translation>创建订单</translation>
    </message>
    <message>
        <source>Value fee</source>
        <translation>手续费数额</translation>
    </message>
    <message>
        <source>Select certificate</source>
        <translation>选择证书</translation>
    </message>
    <message>
        <source>You must select the certificate that you created when you launched the master node.</source>
        <translation>您必须选择启动主节点时创建的证书。</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>证书</translation>
    </message>
</context>
<context>
    <name>ZyrCreateResultPanel</name>
    <message>
        <source>Wallet created
successfully!</source>
        <translation>钱包
创建成功！</translation>
    </message>
    <message>
        <source>Creating wallet error</source>
        <translation>创建钱包出错</translation>
    </message>
    <message>
        <source>You can now manage your wallets
in &apos;Wallet controls&apos; menu</source>
        <translation>现在您可以在“钱包管理”菜单中
管理您的钱包</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>You can now manage your wallets with the settings button on the wallet page.</source>
        <translation>现在可以通过钱包页面上的设置按钮管理您的钱包。</translation>
    </message>
</context>
<context>
    <name>ZyrCreateWalletForm</name>
    <message>
        <source>Restore wallet</source>
        <translation>恢复钱包</translation>
    </message>
    <message>
        <source>Create new wallet</source>
        <translation>创建新钱包</translation>
    </message>
    <message>
        <source>Name of wallet</source>
        <translation>钱包名称</translation>
    </message>
    <message>
        <source>Input name of wallet</source>
        <translation>输入钱包名称</translation>
    </message>
    <message>
        <source>Amount of signatures</source>
        <translation>签名数量</translation>
    </message>
    <message>
        <source>Single signature</source>
        <translation>单签名</translation>
    </message>
    <message>
        <source>Multi signature</source>
        <translation>多重签名</translation>
    </message>
    <message>
        <source>Choose signature type</source>
        <translation>选择签名类型</translation>
    </message>
    <message>
        <source>Add signature</source>
        <translation>添加签名</translation>
    </message>
    <message>
        <source>Remove signature</source>
        <translation>移除签名</translation>
    </message>
    <message>
        <source>Remember the order</source>
        <translation>记住顺序</translation>
    </message>
    <message>
        <source>The order of signatures is crucial. Ensure you remember and record this sequence accurately.</source>
        <translation>签名顺序至关重要。请务必准确记住并记录此顺序。</translation>
    </message>
    <message>
        <source>Type of wallet</source>
        <translation>钱包类型</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Protected</source>
        <translation>受保护</translation>
    </message>
    <message>
        <source>Wallet password</source>
        <translation>钱包密码</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Password (Confirmation)</source>
        <translation>密码 (确认)</translation>
    </message>
    <message>
        <source>Please switch to English keyboard layout</source>
        <translation>请切换到英文键盘布局</translation>
    </message>
    <message>
        <source>Recovery method</source>
        <translation>恢复方式</translation>
    </message>
    <message>
        <source>24 words</source>
        <translation>24 个单词</translation>
    </message>
    <message>
        <source>12 words</source>
        <translation>12 个单词</translation>
    </message>
    <message>
        <source>Import from file</source>
        <translation>从文件导入</translation>
    </message>
    <message>
        <source>Export to file</source>
        <translation>导出到文件</translation>
    </message>
    <message>
        <source>Wallet Version</source>
        <translation>钱包版本</translation>
    </message>
    <message>
        <source>Version 1 (Legacy)</source>
        <translation>版本 1 (旧版)</translation>
    </message>
    <message>
        <source>Version 2 (Enhanced Security)</source>
        <translation>版本 2 (增强安全性)</translation>
    </message>
    <message>
        <source>Wallet storage location</source>
        <translation>钱包存储位置</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>节点</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>提醒</translation>
    </message>
    <message>
        <source>I understand that if I enter my
password incorrectly, I will not be
able to restore my wallet</source>
        <translation>我明白如果我输入的
密码不正确，我将无法
恢复我的钱包</translation>
    </message>
    <message>
        <source>I understand that if I lose my
password, I will not be able to restore 
my wallet</source>
        <translation>我明白如果我丢失了
密码，我将无法恢复
我的钱包</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Tick the reminder above to go on.</source>
        <translation>勾选上方的提醒以继续。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The name has reached %1 characters, the most a wallet name holds.</source>
        <translation>名称已达 %1 个字符，这是钱包名称的最大长度。</translation>
    </message>
    <message>
        <source>At most %1 characters.</source>
        <translation>最多 %1 个字符。</translation>
    </message>
    <message>
        <source>Signature type</source>
        <translation>签名类型</translation>
    </message>
</context>
<context>
    <name>ZyrDamagedFileNotice</name>
    <message>
        <source>Damaged file</source>
        <translation>文件已损坏</translation>
    </message>
    <message>
        <source>The settings file could not be read whole. It was kept as %1 and the wallet started with the settings it could read.</source>
        <translation>无法完整读取设置文件。它已保存为 %1，钱包已使用能够读取的设置启动。</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read whole, and no copy of it could be kept. The wallet started with the settings it could read.</source>
        <translation>无法完整读取设置文件 %1，也无法保存其副本。钱包已使用能够读取的设置启动。</translation>
    </message>
    <message>
        <source>The transaction queue file could not be read. It was kept as %1 and the wallet started with an empty queue: the operations waiting in it will not be sent.</source>
        <translation>无法读取交易队列文件。它已保存为 %1，钱包已以空队列启动：其中等待的操作将不会发送。</translation>
    </message>
    <message>
        <source>The transaction queue file %1 could not be read and could not be moved aside. The wallet started with an empty queue.</source>
        <translation>无法读取交易队列文件 %1，也无法将其移开。钱包已以空队列启动。</translation>
    </message>
    <message>
        <source>The history of removed queue operations could not be read. It was kept as %1 and the wallet started a new history.</source>
        <translation>无法读取已从队列移除的操作的历史记录。它已保存为 %1，钱包已开始新的历史记录。</translation>
    </message>
    <message>
        <source>The history of removed queue operations (%1) could not be read and could not be moved aside. The wallet started a new history.</source>
        <translation>无法读取已从队列移除的操作的历史记录（%1），也无法将其移开。钱包已开始新的历史记录。</translation>
    </message>
    <message>
        <source>The list of installed dApps could not be read whole. It was kept as %1 and the wallet started with the dApps it could read.</source>
        <translation>无法完整读取已安装 dApps 的列表。它已保存为 %1，钱包已使用能够读取的 dApps 启动。</translation>
    </message>
    <message>
        <source>The list of installed dApps (%1) could not be read whole, and no copy of it could be kept. The wallet started with the dApps it could read.</source>
        <translation>无法完整读取已安装 dApps 的列表（%1），也无法保存其副本。钱包已使用能够读取的 dApps 启动。</translation>
    </message>
    <message>
        <source>The address book could not be read. It was kept in the settings file under the name %1 and the wallet started with an empty address book.</source>
        <translation>无法读取地址簿。它已以名称 %1 保存在设置文件中，钱包已以空地址簿启动。</translation>
    </message>
    <message>
        <source>Changes not stored</source>
        <translation>更改未保存</translation>
    </message>
    <message>
        <source>Earlier version&apos;s file kept</source>
        <translation>已保留旧版本的文件</translation>
    </message>
    <message>
        <source>There is not enough space on the disk to store the wallet&apos;s changes (%1). Nothing was changed in that file: free some space, or changes made now are lost when the wallet ends. Transfers are not queued while they cannot be stored.</source>
        <translation>磁盘空间不足，无法保存钱包的更改（%1）。该文件未作任何更改：请释放一些空间，否则现在所做的更改会在钱包关闭时丢失。在无法保存之前，转账不会加入队列。</translation>
    </message>
    <message>
        <source>The wallet&apos;s data folder cannot be written to (%1). Changes cannot be stored and are lost when the wallet ends; transfers are not queued while they cannot be stored.</source>
        <translation>无法写入钱包的数据文件夹（%1）。更改无法保存，并会在钱包关闭时丢失；在无法保存之前，转账不会加入队列。</translation>
    </message>
    <message>
        <source>The wallet could not write %1. Nothing was changed in that file, and the changes are lost when the wallet ends.</source>
        <translation>钱包无法写入 %1。该文件未作任何更改，这些更改会在钱包关闭时丢失。</translation>
    </message>
    <message>
        <source>A file of an earlier version of the wallet was kept as it was found, as %1. Anything this version could not take over is in that copy only.</source>
        <translation>钱包旧版本的文件已按原样保留为 %1。此版本未能接收的内容只保存在该副本中。</translation>
    </message>
    <message>
        <source>Unfinished save kept</source>
        <translation>未完成的保存已保留</translation>
    </message>
    <message>
        <source>A save that was cut off had already written a whole file (a wallet or a key). It was kept as it was, as %1: if the file it was meant to replace is older, this copy holds the newer one. Nothing was deleted.</source>
        <translation>一次被中断的保存已经写出了一个完整的文件（钱包或密钥）。它按原样保留为 %1：如果它本应替换的文件较旧，则此副本包含较新的内容。没有删除任何内容。</translation>
    </message>
    <message>
        <source>Files not private</source>
        <translation>文件不私密</translation>
    </message>
    <message>
        <source>The folder %1 is on a disk that cannot keep files private (it does not store file permissions, as on a FAT memory stick). The wallet&apos;s files there are stored, but other users of this computer may be able to read them.</source>
        <translation>文件夹 %1 所在的磁盘无法保持文件私密（它不保存文件权限，例如 FAT 格式的 U 盘）。钱包的文件已保存在那里，但这台电脑的其他用户可能可以读取它们。</translation>
    </message>
    <message>
        <source>Newer version&apos;s file kept</source>
        <translation>已保留较新版本的文件</translation>
    </message>
    <message>
        <source>A file written by a newer version of the wallet was kept as it was found, as %1, before this version wrote over it. What this version does not know of it is in that copy.</source>
        <translation>较新版本的钱包写入的文件已按原样保留为 %1，之后此版本才覆盖它。此版本不认识的内容都在该副本中。</translation>
    </message>
</context>
<context>
    <name>ZyrDappsNetworkManager</name>
    <message>
        <source>Not a dApp archive name</source>
        <translation>不是有效的 dApp 压缩包名称</translation>
    </message>
    <message>
        <source>The download path is not a plain file</source>
        <translation>下载路径不是普通文件</translation>
    </message>
    <message>
        <source>Failed to open file for writing: %1</source>
        <translation>无法打开文件进行写入: %1</translation>
    </message>
    <message>
        <source>Unexpected reply %1 from the repository</source>
        <translation>存储库返回异常响应 %1</translation>
    </message>
    <message>
        <source>Archive larger than the allowed size</source>
        <translation>压缩包超过允许的大小</translation>
    </message>
    <message>
        <source>The repository sent more than the announced length</source>
        <translation>存储库发送的数据超过了声明的长度</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>Transfer ended at %1 of %2 bytes</source>
        <translation>传输在 %1 / %2 字节处结束</translation>
    </message>
    <message numerus="yes">
        <source>Download failed after %n attempts</source>
        <translation>
            <numerusform>尝试 %n 次后下载失败</numerusform>
        </translation>
    </message>
    <message>
        <source>No data from the repository</source>
        <translation>未从存储库获得数据</translation>
    </message>
</context>
<context>
    <name>ZyrDataFolderCheck</name>
    <message>
        <source>the folder %1 belongs to the user &quot;%2&quot;, not to you: move it away or make it yours (chown), then start again</source>
        <translation>文件夹 %1 属于用户“%2”，而不是您：请将其移走或改为您所有（chown），然后重新启动</translation>
    </message>
    <message>
        <source>the folder %1 can be changed by other users (its mode is %2): make it writable by you alone (chmod go-w), then start again</source>
        <translation>文件夹 %1 可被其他用户更改（其权限为 %2）：请使其仅可由您写入（chmod go-w），然后重新启动</translation>
    </message>
    <message>
        <source>the folder %1 cannot be examined (%2), so whose it is cannot be told</source>
        <translation>无法检查文件夹 %1（%2），因此无法判断它属于谁</translation>
    </message>
    <message>
        <source>%1 is not a folder: move it away, then start again</source>
        <translation>%1 不是文件夹：请将其移走，然后重新启动</translation>
    </message>
    <message>
        <source>the folder %1 belongs to the user &quot;%2&quot;: started as root with another user&apos;s home: start it as that user</source>
        <translation>文件夹 %1 属于用户“%2”：以 root 身份并使用另一个用户的主文件夹启动：请以该用户身份启动</translation>
    </message>
</context>
<context>
    <name>ZyrDateWorker</name>
    <message>
        <source>Yesterday</source>
        <translation>昨天</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今天</translation>
    </message>
</context>
<context>
    <name>ZyrDefaultUIFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>发送至:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>服务费:</translation>
    </message>
</context>
<context>
    <name>ZyrDexScreen</name>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>No wallet selected</source>
        <translation>未选择钱包</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>支持</translation>
    </message>
</context>
<context>
    <name>ZyrDiagnosticScreen</name>
    <message>
        <source>Diagnostic data is loading...</source>
        <translation>正在加载诊断数据...</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>诊断</translation>
    </message>
    <message>
        <source>Last update: </source>
        <translation>最后更新: </translation>
    </message>
    <message>
        <source>MAC address: </source>
        <translation>MAC 地址: </translation>
    </message>
    <message>
        <source>System uptime: </source>
        <translation>系统运行时间: </translation>
    </message>
    <message>
        <source>Wallet uptime: </source>
        <translation>钱包运行时间: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>CPU 负载: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>内存使用: </translation>
    </message>
    <message>
        <source>Memory: </source>
        <translation>内存: </translation>
    </message>
    <message>
        <source>Memory free: </source>
        <translation>可用内存: </translation>
    </message>
    <message>
        <source>Node version: </source>
        <translation>节点版本: </translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>节点运行时间: </translation>
    </message>
    <message>
        <source>Node status: </source>
        <translation>节点状态: </translation>
    </message>
    <message>
        <source>Node RSS: </source>
        <translation>节点 RSS: </translation>
    </message>
    <message>
        <source>Log size: </source>
        <translation>日志大小: </translation>
    </message>
    <message>
        <source>DB size: </source>
        <translation>数据库大小: </translation>
    </message>
    <message>
        <source>Chain size: </source>
        <translation>链大小: </translation>
    </message>
    <message>
        <source>The node&apos;s diagnostic tool on this computer does not answer. The wallet keeps trying; check that the tool is installed and running.</source>
        <translation>本机上的节点诊断工具没有响应。钱包会继续尝试；请检查该工具是否已安装并正在运行。</translation>
    </message>
</context>
<context>
    <name>ZyrDiagnosticTopPanel</name>
    <message>
        <source>System information:</source>
        <translation>系统信息:</translation>
    </message>
    <message>
        <source>Node uptime: </source>
        <translation>节点运行时间: </translation>
    </message>
    <message>
        <source>Memory usage: </source>
        <translation>内存使用: </translation>
    </message>
    <message>
        <source>CPU load: </source>
        <translation>CPU 负载: </translation>
    </message>
    <message>
        <source>Diagtool is connected. Data sharing is in progress.</source>
        <translation>Diagtool 已连接。正在共享数据。</translation>
    </message>
    <message>
        <source>Diagtool is not connected. The data will not be updated.</source>
        <translation>Diagtool 未连接。数据将不会更新。</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Send System Information</source>
        <translation>发送系统信息</translation>
    </message>
</context>
<context>
    <name>ZyrExportPopup</name>
    <message>
        <source>Vorteline node logs</source>
        <translation>Vorteline 节点日志</translation>
    </message>
    <message>
        <source>Wallet logs</source>
        <translation>钱包日志</translation>
    </message>
    <message>
        <source>Logs exported</source>
        <translation>日志已导出</translation>
    </message>
    <message>
        <source>Fail exported logs</source>
        <translation>日志导出失败</translation>
    </message>
    <message>
        <source>Export failure logs</source>
        <translation>导出故障日志</translation>
    </message>
    <message>
        <source>Select type of logs</source>
        <translation>选择日志类型</translation>
    </message>
    <message>
        <source>Export </source>
        <translation>导出 </translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>文本文件 (*.txt)</translation>
    </message>
    <message>
        <source>Log files (*.log)</source>
        <translation>日志文件 (*.log)</translation>
    </message>
</context>
<context>
    <name>ZyrFiles</name>
    <message>
        <source>There is not enough space on the disk. Nothing was changed.</source>
        <translation>磁盘空间不足。未作任何更改。</translation>
    </message>
    <message>
        <source>The folder cannot be written to. Nothing was changed.</source>
        <translation>无法写入该文件夹。未作任何更改。</translation>
    </message>
    <message>
        <source>The file could not be written (%1). Nothing was changed.</source>
        <translation>无法写入文件（%1）。未作任何更改。</translation>
    </message>
    <message>
        <source>The file could not be written whole (%1); it may hold part of the change.</source>
        <translation>文件未能完整写入（%1）；其中可能含有部分更改。</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryRightPanel</name>
    <message>
        <source>All statuses</source>
        <translation>所有状态</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>已发送</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>已接收</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>全部时间</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今天</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>昨天</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>上周</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>时间段</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Status filter</source>
        <translation>状态筛选</translation>
    </message>
    <message>
        <source>Period filter</source>
        <translation>时间段筛选</translation>
    </message>
    <message>
        <source>Network filter</source>
        <translation>网络筛选</translation>
    </message>
    <message>
        <source>Error or declined</source>
        <translation>错误或已拒绝</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryRightPanelInfoTx</name>
    <message>
        <source>Transaction details</source>
        <translation>交易详情</translation>
    </message>
    <message>
        <source>Close the transaction details</source>
        <translation>关闭交易详情</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryScreen</name>
    <message>
        <source>Shows the transaction&apos;s details</source>
        <translation>显示交易详情</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>时间戳:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>值已复制</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>区块浏览器</translation>
    </message>
    <message>
        <source>Scroll down to load more...</source>
        <translation>向下滚动以加载更多...</translation>
    </message>
    <message>
        <source>History data loading...</source>
        <translation>正在加载历史数据...</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>解锁钱包</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>全部时间</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今天</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>昨天</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>上周</translation>
    </message>
    <message>
        <source>Timestamp: </source>
        <translation>时间戳: </translation>
    </message>
    <message>
        <source>There are no transactions yet</source>
        <translation>暂无交易</translation>
    </message>
    <message>
        <source>History loading...</source>
        <translation>正在加载历史...</translation>
    </message>
    <message>
        <source>Loading the oldest entries...</source>
        <translation>正在加载最早的记录...</translation>
    </message>
    <message>
        <source>Go to the oldest</source>
        <translation>转到最早的记录</translation>
    </message>
    <message>
        <source>Copy the amount</source>
        <translation>复制金额</translation>
    </message>
    <message>
        <source>Copy the exchanged amount</source>
        <translation>复制兑换金额</translation>
    </message>
    <message>
        <source>Remove from the queue</source>
        <translation>从队列中移除</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>在浏览器中打开</translation>
    </message>
    <message>
        <source>Period filter</source>
        <translation>时间段筛选</translation>
    </message>
    <message numerus="yes">
        <source>%n operation(s) waiting in the queue to go out</source>
        <translation>
            <numerusform>队列中有 %n 个操作等待发出</numerusform>
        </translation>
    </message>
    <message>
        <source>No transactions match the filter</source>
        <translation>没有符合筛选条件的交易</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTab</name>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>解锁钱包</translation>
    </message>
    <message>
        <source>Search transactions</source>
        <translation>搜索交易</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTexts</name>
    <message>
        <source>Sent</source>
        <translation>已发送</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>已接收</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>排队中</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>已拒绝</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>兑换</translation>
    </message>
    <message>
        <source>Order create</source>
        <translation>创建订单</translation>
    </message>
    <message>
        <source>Order cancel</source>
        <translation>取消订单</translation>
    </message>
    <message>
        <source>Poll Create</source>
        <translation>创建投票</translation>
    </message>
    <message>
        <source>Poll Vote</source>
        <translation>参与投票</translation>
    </message>
    <message>
        <source>Vote</source>
        <translation>投票</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>fee: </source>
        <translation>手续费: </translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>哈希</translation>
    </message>
    <message>
        <source>TX hash</source>
        <translation>交易哈希</translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation>哈希已复制</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>TX status</source>
        <translation>交易状态</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>代币</translation>
    </message>
    <message>
        <source>Sent to exchange</source>
        <translation>发送至兑换</translation>
    </message>
    <message>
        <source>Received from exchange</source>
        <translation>从兑换收到</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数额</translation>
    </message>
    <message>
        <source>Deposited</source>
        <translation>已存入</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>销毁</translation>
    </message>
    <message>
        <source>Validator fee</source>
        <translation>验证者费</translation>
    </message>
    <message>
        <source>Network fee</source>
        <translation>网络费</translation>
    </message>
    <message>
        <source>Service fee</source>
        <translation>服务费</translation>
    </message>
    <message>
        <source>Total fee</source>
        <translation>总费用</translation>
    </message>
    <message>
        <source>Atom</source>
        <translation>Atom</translation>
    </message>
    <message>
        <source>Atom copied</source>
        <translation>Atom 已复制</translation>
    </message>
    <message>
        <source>Network fee: </source>
        <translation>网络费: </translation>
    </message>
    <message>
        <source>Validator fee: </source>
        <translation>验证者费: </translation>
    </message>
    <message>
        <source>Service fee: </source>
        <translation>服务费: </translation>
    </message>
    <message>
        <source>Total fee: </source>
        <translation>总费用: </translation>
    </message>
    <message>
        <source>Deposited: </source>
        <translation>已存入: </translation>
    </message>
    <message>
        <source>Burning: </source>
        <translation>销毁: </translation>
    </message>
    <message>
        <source>no fee: nothing was sent</source>
        <translation>无手续费：未发送任何内容</translation>
    </message>
    <message>
        <source>Not confirmed: the node does not answer</source>
        <translation>未确认：节点没有应答</translation>
    </message>
    <message>
        <source>none: nothing was sent</source>
        <translation>无：未发送任何内容</translation>
    </message>
    <message>
        <source>no fee was charged</source>
        <translation>未收取手续费</translation>
    </message>
    <message>
        <source>Not confirmed: the node answers with an error (&quot;%1&quot;)</source>
        <translation>未确认：节点应答了错误（“%1”）</translation>
    </message>
    <message>
        <source>none: no fee was charged</source>
        <translation>无：未收取手续费</translation>
    </message>
</context>
<context>
    <name>ZyrHistoryTopPanel</name>
    <message>
        <source>All statuses</source>
        <translation>所有状态</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>已发送</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>已接收</translation>
    </message>
    <message>
        <source>Status filter</source>
        <translation>状态筛选</translation>
    </message>
    <message>
        <source>Error or declined</source>
        <translation>错误或已拒绝</translation>
    </message>
</context>
<context>
    <name>ZyrImageFiles</name>
    <message>
        <source>File not found: %1</source>
        <translation>未找到文件: %1</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a FIFO, a socket, a device or a folder), so it was not read. Choose an image file.</source>
        <translation>%1 不是普通文件 (FIFO、套接字、设备或文件夹), 因此未读取。请选择一个图像文件。</translation>
    </message>
    <message>
        <source>Image file is too large (over %1 MiB): %2</source>
        <translation>图像文件过大 (超过 %1 MiB): %2</translation>
    </message>
    <message>
        <source>Image is too large (over %1 megapixels): %2</source>
        <translation>图像过大 (超过 %1 百万像素): %2</translation>
    </message>
    <message>
        <source>Failed to load image: %1</source>
        <translation>无法加载图像: %1</translation>
    </message>
    <message>
        <source>The image %1 could not be read: %2</source>
        <translation>无法读取图像 %1: %2</translation>
    </message>
</context>
<context>
    <name>ZyrIsMasterNodeScreen</name>
    <message>
        <source>Status:</source>
        <translation>状态:</translation>
    </message>
    <message>
        <source>Master Node is not active</source>
        <translation>主节点未激活</translation>
    </message>
    <message>
        <source>Public key:</source>
        <translation>公钥:</translation>
    </message>
    <message>
        <source>Node address:</source>
        <translation>节点地址:</translation>
    </message>
    <message>
        <source>Node IP:</source>
        <translation>节点 IP:</translation>
    </message>
    <message>
        <source>Node port:</source>
        <translation>节点端口:</translation>
    </message>
    <message>
        <source>Stake amount:</source>
        <translation>质押数量:</translation>
    </message>
    <message>
        <source>Transaction hash of stake:</source>
        <translation>质押交易哈希:</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet address:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Stake wallet name:</source>
        <translation>质押钱包名称:</translation>
    </message>
    <message>
        <source>Stake wallet address:</source>
        <translation>质押钱包地址:</translation>
    </message>
    <message>
        <source>Availability of order:</source>
        <translation>订单可用性:</translation>
    </message>
    <message>
        <source>Node presence in list:</source>
        <translation>节点是否在列表中:</translation>
    </message>
    <message>
        <source>Node weight:</source>
        <translation>节点权重:</translation>
    </message>
    <message>
        <source>Node status:</source>
        <translation>节点状态:</translation>
    </message>
    <message>
        <source>Blocks signed:</source>
        <translation>已签名区块:</translation>
    </message>
    <message>
        <source>Total Rewards:</source>
        <translation>总奖励:</translation>
    </message>
    <message>
        <source>Total Blocks in the Network:</source>
        <translation>网络区块总数:</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>主节点</translation>
    </message>
    <message>
        <source>Copy node info</source>
        <translation>复制节点信息</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>值已复制</translation>
    </message>
    <message>
        <source>Validator</source>
        <translation>验证者</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>复制%1</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsList</name>
    <message>
        <source>There are no transactions yet</source>
        <translation>暂无交易</translation>
    </message>
    <message>
        <source>Timestamp: </source>
        <translation>时间戳: </translation>
    </message>
    <message>
        <source>fee: </source>
        <translation>手续费: </translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>区块浏览器</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Offline: the last known entries</source>
        <translation>离线：最后已知的记录</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>在浏览器中打开</translation>
    </message>
    <message>
        <source>Dismiss all failed</source>
        <translation>清除所有失败项</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsMasterNode</name>
    <message>
        <source>Last actions</source>
        <translation>最近操作</translation>
    </message>
    <message>
        <source>Last Actions data loading...</source>
        <translation>正在加载最近操作数据...</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>已拒绝</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>时间戳:</translation>
    </message>
</context>
<context>
    <name>ZyrLastActionsScreen</name>
    <message>
        <source>Last Actions data loading...</source>
        <translation>正在加载最近操作数据...</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>There are no transactions yet</source>
        <translation>暂无交易</translation>
    </message>
    <message>
        <source>Timestamp:</source>
        <translation>时间戳:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>值已复制</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>区块浏览器</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Offline: the last known entries</source>
        <translation>离线：最后已知的记录</translation>
    </message>
    <message>
        <source>Refresh the last actions</source>
        <translation>刷新最近操作</translation>
    </message>
    <message>
        <source>Copy the amount</source>
        <translation>复制金额</translation>
    </message>
    <message>
        <source>Copy the exchanged amount</source>
        <translation>复制兑换金额</translation>
    </message>
    <message>
        <source>Remove from the queue</source>
        <translation>从队列中移除</translation>
    </message>
    <message>
        <source>Open in the explorer</source>
        <translation>在浏览器中打开</translation>
    </message>
    <message>
        <source>Dismiss all failed</source>
        <translation>清除所有失败项</translation>
    </message>
</context>
<context>
    <name>ZyrLoaderMasterNodeRightPanel</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
</context>
<context>
    <name>ZyrLogsRightPanel</name>
    <message>
        <source>Command History</source>
        <translation>命令历史</translation>
    </message>
    <message>
        <source>Refresh history</source>
        <translation>刷新历史</translation>
    </message>
    <message>
        <source>Recent command executions</source>
        <translation>最近执行的命令</translation>
    </message>
    <message>
        <source>No command history yet</source>
        <translation>暂无命令历史</translation>
    </message>
    <message>
        <source>Commands will appear here as they execute</source>
        <translation>命令执行后将显示在此处</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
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
        <translation>正在加载日志数据...</translation>
    </message>
    <message>
        <source>Wallet logs</source>
        <translation>钱包日志</translation>
    </message>
    <message>
        <source>Vorteline node logs</source>
        <translation>Vorteline 节点日志</translation>
    </message>
    <message>
        <source>Pause updates</source>
        <translation>暂停更新</translation>
    </message>
    <message>
        <source>Resume updates</source>
        <translation>恢复更新</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>已复制到剪贴板</translation>
    </message>
    <message>
        <source>Copy the line</source>
        <translation>复制该行</translation>
    </message>
</context>
<context>
    <name>ZyrLogsTopPanel</name>
    <message>
        <source>Export failure logs</source>
        <translation>导出故障日志</translation>
    </message>
    <message>
        <source>Export failure logs to file</source>
        <translation>将故障日志导出到文件</translation>
    </message>
</context>
<context>
    <name>ZyrMainApplicationWindow</name>
    <message>
        <source>Vorteline website</source>
        <translation>Vorteline 网站</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>DEX OLD</source>
        <translation>DEX 旧版</translation>
    </message>
    <message>
        <source>DEX</source>
        <translation>DEX</translation>
    </message>
    <message>
        <source>TX explorer</source>
        <translation>交易浏览器</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>代币</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>证书</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>订单</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>控制台</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>主节点</translation>
    </message>
    <message>
        <source>dApps</source>
        <translation>dApp</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>诊断</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>On this system the node is installed outside the wallet; no installer is offered here.</source>
        <translation>在此系统上，节点在钱包之外安装；此处不提供安装程序。</translation>
    </message>
    <message>
        <source>Node latest supported version is installed</source>
        <translation>已安装节点的最新支持版本</translation>
    </message>
    <message>
        <source>You&apos;re using the most up-to-date version of node.</source>
        <translation>您正在使用最新版本的节点。</translation>
    </message>
    <message>
        <source>Current node version is unsupported</source>
        <translation>当前节点版本不受支持</translation>
    </message>
    <message>
        <source>Incompatible node version</source>
        <translation>节点版本不兼容</translation>
    </message>
    <message>
        <source>Node new version is available</source>
        <translation>节点有新版本可用</translation>
    </message>
    <message>
        <source>Vorteline node is missing</source>
        <translation>缺少 Vorteline 节点</translation>
    </message>
    <message>
        <source>Your device is missing vorteline-node. Click &quot;Download&quot; to download the latest supported version, or switch to the Remote or Light mode.</source>
        <translation>您的设备上缺少 vorteline-node。点击“下载”以下载最新支持的版本，或切换到远程或轻量模式。</translation>
    </message>
    <message>
        <source>No vorteline-node was found on this computer.</source>
        <translation>在此计算机上未找到 vorteline-node。</translation>
    </message>
    <message>
        <source>Install the node with your system&apos;s tools, or switch to the Remote or Light mode.</source>
        <translation>请使用系统工具安装节点，或切换到远程或轻量模式。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Downgrade</source>
        <translation>降级</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Switch mode</source>
        <translation>切换模式</translation>
    </message>
    <message>
        <source>Local node</source>
        <translation>本地节点</translation>
    </message>
    <message>
        <source>Remote node</source>
        <translation>远程节点</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>轻量模式</translation>
    </message>
    <message>
        <source>Lost connection to the Node. Reconnecting...</source>
        <translation>与节点的连接已断开。正在重新连接...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Wallet update</source>
        <translation>钱包更新</translation>
    </message>
    <message>
        <source>Duplicate wallets</source>
        <translation>重复的钱包</translation>
    </message>
    <message>
        <source>Current version: </source>
        <translation>当前版本: </translation>
    </message>
    <message>
        <source>Last version: </source>
        <translation>最新版本: </translation>
    </message>
    <message>
        <source>You have the latest version installed.</source>
        <translation>您已安装最新版本。</translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation>连接请求</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>网页</translation>
    </message>
    <message>
        <source>Vorteline Wallet</source>
        <translation>Vorteline Wallet</translation>
    </message>
    <message>
        <source>Confirm Transaction</source>
        <translation>确认交易</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Duplicate wallets: </source>
        <translation>重复的钱包: </translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Connected dApps</source>
        <translation>已连接的 dApp</translation>
    </message>
    <message>
        <source>dApp Request</source>
        <translation>dApp 请求</translation>
    </message>
    <message>
        <source>State: </source>
        <translation>状态: </translation>
    </message>
    <message>
        <source>Active links: </source>
        <translation>活跃链接: </translation>
    </message>
    <message>
        <source> of </source>
        <translation> / </translation>
    </message>
    <message>
        <source>Sync network</source>
        <translation>同步网络</translation>
    </message>
    <message>
        <source>Your current node version %1 is not compatible. Please update to the latest supported version to continue.</source>
        <translation>您当前的节点版本 %1 不兼容。请更新到最新支持的版本以继续。</translation>
    </message>
    <message>
        <source>You&apos;re using version %1, which isn&apos;t tested with this application and may cause issues.</source>
        <translation>您正在使用版本 %1，该版本未经本应用测试，可能会导致问题。</translation>
    </message>
    <message>
        <source>Downgrade to a compatible version?</source>
        <translation>是否降级到兼容版本？</translation>
    </message>
    <message>
        <source>You&apos;re using version %1. Version %2 is now available!</source>
        <translation>您正在使用版本 %1。版本 %2 现已推出！</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Current wallet</source>
        <translation>当前钱包</translation>
    </message>
    <message>
        <source>dApp connections</source>
        <translation>dApp 连接</translation>
    </message>
    <message>
        <source>The dApp could not be loaded. It may be corrupted or incompatible.</source>
        <translation>无法加载该 dApp。它可能已损坏或不兼容。</translation>
    </message>
    <message>
        <source>Connection to the node</source>
        <translation>与节点的连接</translation>
    </message>
</context>
<context>
    <name>ZyrMainMasterNodeScreen</name>
    <message>
        <source>What is needed to set up a master node?</source>
        <translation>设置主节点需要什么？</translation>
    </message>
    <message>
        <source>— A machine that will stay running 24/7</source>
        <translation>— 一台可 24/7 持续运行的机器</translation>
    </message>
    <message>
        <source>A home PC, a VPS or a Raspberry Pi will be suitable.
A mechanism has been developed to track the participation of master nodes in the consensus, which takes into account inaccessible nodes at the time of voting. Despite this, your node must be online 24/7, otherwise it will not earn validators fees.</source>
        <translation>家用电脑、VPS 或 Raspberry Pi 均可。
我们已开发出一种机制来跟踪主节点参与共识的情况，该机制会考虑投票时无法访问的节点。尽管如此，您的节点仍必须 24/7 保持在线，否则将无法获得验证者费。</translation>
    </message>
    <message>
        <source>— A public IP address</source>
        <translation>— 一个公网 IP 地址</translation>
    </message>
    <message>
        <source>While it is possible to use a private IP address, this will complicate the maintenance process. In the case of a private one, tracking of IP address changes will be required, as well as timely updates to the public node list. Otherwise, the node will not participate in consensus and will not earn validators fees.</source>
        <translation>虽然可以使用私有 IP 地址，但这会使维护过程变得复杂。使用私有 IP 地址时，需要跟踪 IP 地址的变化，并及时更新公共节点列表。否则，节点将不会参与共识，也无法获得验证者费。</translation>
    </message>
    <message>
        <source>— IPv4 protocol</source>
        <translation>— IPv4 协议</translation>
    </message>
    <message>
        <source>The option to use an IP address with IPv6 protocol will be implemented in the future.</source>
        <translation>使用 IPv6 协议 IP 地址的选项将在未来实现。</translation>
    </message>
    <message>
        <source>— Your wallet balance must have</source>
        <translation>— 您的钱包余额必须满足</translation>
    </message>
    <message>
        <source>Start Master Node</source>
        <translation>启动主节点</translation>
    </message>
    <message>
        <source>A registration is under way: follow it, retry or cancel it in its panel.</source>
        <translation>正在进行注册：请在其面板中跟踪、重试或取消。</translation>
    </message>
    <message>
        <source>No node is installed on this computer, and a Master Node runs on one: install the node, then start here.</source>
        <translation>此计算机上未安装节点，而主节点需要在节点上运行：请安装节点，然后在此处启动。</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodeNotFoundPopup</name>
    <message>
        <source>Master Node Not Found</source>
        <translation>未找到主节点</translation>
    </message>
    <message>
        <source>Your master node was not found in the list of master nodes. This may indicate that the node is inactive or has been removed from the network.

If you did not request this action, please contact technical support.</source>
        <translation>在主节点列表中未找到您的主节点。这可能表示该节点处于非活跃状态或已从网络中移除。

如果您未请求此操作，请联系技术支持。</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>地址:</translation>
    </message>
    <message>
        <source>TX hash:</source>
        <translation>交易哈希:</translation>
    </message>
    <message>
        <source>Value copied</source>
        <translation>值已复制</translation>
    </message>
    <message>
        <source>Delete Master Node</source>
        <translation>删除主节点</translation>
    </message>
    <message>
        <source>Copy the TX hash</source>
        <translation>复制交易哈希</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodePage</name>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Not a success</source>
        <translation>未成功</translation>
    </message>
    <message>
        <source>Order created</source>
        <translation>订单已创建</translation>
    </message>
    <message>
        <source>Not created</source>
        <translation>未创建</translation>
    </message>
</context>
<context>
    <name>ZyrMasterNodeScreen</name>
    <message>
        <source>Checking %1... %2/%3</source>
        <translation>正在检查 %1... %2/%3</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
</context>
<context>
    <name>ZyrMessagePopup</name>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ZyrModuleCertificates</name>
    <message>
        <source>Incorrect certificate path</source>
        <translation>证书路径不正确</translation>
    </message>
    <message>
        <source>Invalid source or destination path</source>
        <translation>源路径或目标路径无效</translation>
    </message>
    <message>
        <source>Source certificate file does not exist</source>
        <translation>源证书文件不存在</translation>
    </message>
    <message>
        <source>Cannot create destination directory</source>
        <translation>无法创建目标目录</translation>
    </message>
    <message>
        <source>Destination file already exists</source>
        <translation>目标文件已存在</translation>
    </message>
    <message>
        <source>Failed to copy certificate</source>
        <translation>复制证书失败</translation>
    </message>
    <message>
        <source>The certificate name is not specified.</source>
        <translation>未指定证书名称。</translation>
    </message>
    <message>
        <source>Certificate name already exists</source>
        <translation>证书名称已存在</translation>
    </message>
</context>
<context>
    <name>ZyrModuleDex</name>
    <message>
        <source>Error. Network not found</source>
        <translation>错误。未找到网络</translation>
    </message>
    <message>
        <source>Error. The Network and the Validate fee have different ticker</source>
        <translation>错误。网络与验证者费的代币代码不同</translation>
    </message>
    <message>
        <source>Error. It is not possible to pay fees</source>
        <translation>错误。无法支付手续费</translation>
    </message>
    <message>
        <source>Error. It is not possible to pay</source>
        <translation>错误。无法支付</translation>
    </message>
</context>
<context>
    <name>ZyrModuleDexLightPanel</name>
    <message>
        <source>Error. Enter the amount and the rate as numbers</source>
        <translation>错误。请以数字形式输入数量和汇率</translation>
    </message>
</context>
<context>
    <name>ZyrModuleMasterNode</name>
    <message>
        <source>false</source>
        <translation>否</translation>
    </message>
    <message>
        <source>true</source>
        <translation>是</translation>
    </message>
    <message>
        <source>active</source>
        <translation>活跃</translation>
    </message>
    <message>
        <source>no active</source>
        <translation>非活跃</translation>
    </message>
</context>
<context>
    <name>ZyrModuleQrScanner</name>
    <message>
        <source>QR code does not contain a valid wallet address</source>
        <translation>QR 码中不包含有效的钱包地址</translation>
    </message>
</context>
<context>
    <name>ZyrModuleSrvDex</name>
    <message>
        <source>Failed to get pairs data</source>
        <translation>获取交易对数据失败</translation>
    </message>
    <message>
        <source>Missing required parameters</source>
        <translation>缺少必需参数</translation>
    </message>
    <message>
        <source>Empty response from node</source>
        <translation>节点返回空响应</translation>
    </message>
    <message>
        <source>The node did not accept the transaction</source>
        <translation>节点未接受该交易</translation>
    </message>
</context>
<context>
    <name>ZyrModuleWallet</name>
    <message>
        <source>No seed phrase or recovery file</source>
        <translation>没有助记词或恢复文件</translation>
    </message>
    <message>
        <source>Remove error</source>
        <translation>删除出错</translation>
    </message>
    <message>
        <source>Fee not found</source>
        <translation>未找到手续费</translation>
    </message>
    <message>
        <source>Transfer error</source>
        <translation>转账错误</translation>
    </message>
    <message>
        <source>Invalid amount</source>
        <translation>无效金额</translation>
    </message>
    <message>
        <source>Invalid amount: at most %1 digits after the decimal point</source>
        <translation>金额无效：小数点后最多 %1 位</translation>
    </message>
</context>
<context>
    <name>ZyrModuleWeb3</name>
    <message>
        <source>This connection request is no longer waiting (the dApp sent newer ones, or it went away). Connect again from the dApp.</source>
        <translation>此连接请求已不再等待（dApp 发送了更新的请求或已离开）。请从 dApp 重新连接。</translation>
    </message>
    <message>
        <source>The site stopped waiting: nothing was sent</source>
        <translation>网站已停止等待：未发送任何内容</translation>
    </message>
    <message>
        <source>%1 stopped waiting: nothing was sent</source>
        <translation>%1 已停止等待：未发送任何内容</translation>
    </message>
    <message>
        <source>The site stopped waiting: it was not connected</source>
        <translation>网站已停止等待：未连接</translation>
    </message>
    <message>
        <source>%1 stopped waiting: it was not connected</source>
        <translation>%1 已停止等待：未连接</translation>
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
        <translation>Vorteline 网络的跨链桥</translation>
    </message>
    <message>
        <source>Vorteline WebDex</source>
        <translation>Vorteline WebDex</translation>
    </message>
    <message>
        <source>Decentralized exchange for Vorteline Network</source>
        <translation>Vorteline 网络的去中心化交易所</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be the name of a dApp.</source>
        <translation>“%1”不能作为 dApp 的名称。</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>无法读取该文件。</translation>
    </message>
    <message>
        <source>The file is not a zip archive, or it is empty.</source>
        <translation>该文件不是 zip 压缩包，或为空。</translation>
    </message>
    <message>
        <source>The archive holds &quot;%1&quot; outside the folder &quot;%2&quot;: every entry of the dApp %3 must lie under %2.</source>
        <translation>压缩包中的“%1”位于文件夹“%2”之外：dApp %3 的所有条目都必须位于 %2 下。</translation>
    </message>
    <message>
        <source>Something named &quot;%1&quot; that is not a dApp&apos;s folder is in the dApps folder.</source>
        <translation>dApps 文件夹中有“%1”，但它不是 dApp 的文件夹。</translation>
    </message>
    <message>
        <source>The archive cannot be unpacked: %1.</source>
        <translation>无法解压该压缩包：%1。</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>A dApp named &quot;%1&quot; is already listed.</source>
        <translation>名为“%1”的 dApp 已在列表中。</translation>
    </message>
</context>
<context>
    <name>ZyrModulesController</name>
    <message>
        <source>Confirmation Required</source>
        <translation>需要确认</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Please review and confirm the operation</source>
        <translation>请检查并确认此操作</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppOverlay</name>
    <message>
        <source>Native dApp</source>
        <translation>原生 dApp</translation>
    </message>
    <message>
        <source>Loading %1...</source>
        <translation>正在加载 %1...</translation>
    </message>
    <message>
        <source>Failed to load dApp</source>
        <translation>加载 dApp 失败</translation>
    </message>
    <message>
        <source>The dApp could not be loaded. It may be corrupted or incompatible.</source>
        <translation>无法加载该 dApp。它可能已损坏或不兼容。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppSettingsMenu</name>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Activate dApp</source>
        <translation>激活 dApp</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Deactivate dApp</source>
        <translation>停用 dApp</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete dApp</source>
        <translation>删除 dApp</translation>
    </message>
</context>
<context>
    <name>ZyrNativeAppsFilterRow</name>
    <message>
        <source>Native dApps filter</source>
        <translation>原生 dApp 筛选</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>已验证</translation>
    </message>
    <message>
        <source>Unverified</source>
        <translation>未验证</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>ZyrNetworksPanel</name>
    <message>
        <source>Local node</source>
        <translation>本地节点</translation>
    </message>
    <message>
        <source>Remote node</source>
        <translation>远程节点</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>轻量模式</translation>
    </message>
    <message>
        <source>State: </source>
        <translation>状态: </translation>
    </message>
    <message>
        <source>Target state: </source>
        <translation>目标状态: </translation>
    </message>
    <message>
        <source>Active links: </source>
        <translation>活跃链接: </translation>
    </message>
    <message>
        <source> of </source>
        <translation> / </translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>地址: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>正在处理...</translation>
    </message>
    <message>
        <source>Sync network</source>
        <translation>同步网络</translation>
    </message>
    <message>
        <source>Earlier networks</source>
        <translation>上一组网络</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>复制 %1 地址</translation>
    </message>
    <message>
        <source>Later networks</source>
        <translation>下一组网络</translation>
    </message>
</context>
<context>
    <name>ZyrNodeAddFormatter</name>
    <message>
        <source>Action:</source>
        <translation>操作:</translation>
    </message>
    <message>
        <source>Add this node to the node list of %1</source>
        <translation>将此节点添加到 %1 的节点列表</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>命令:</translation>
    </message>
    <message>
        <source>Add Node</source>
        <translation>添加节点</translation>
    </message>
</context>
<context>
    <name>ZyrNodeModePopup</name>
    <message>
        <source>Select Node mode</source>
        <translation>选择节点模式</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>本地</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>远程</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>轻量</translation>
    </message>
    <message>
        <source>: Operate node locally (may require installation)</source>
        <translation>: 在本地运行节点 (可能需要安装)</translation>
    </message>
    <message>
        <source>: Operate node remotely</source>
        <translation>: 远程运行节点</translation>
    </message>
    <message>
        <source>: Working with public RPC nodes</source>
        <translation>: 使用公共 RPC 节点</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>订单</translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation>主节点</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>诊断</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>控制台</translation>
    </message>
    <message>
        <source>• %1 tab is not supported</source>
        <translation>• 不支持%1标签页</translation>
    </message>
    <message>
        <source>You can change the mode in the settings menu</source>
        <translation>您可以在设置菜单中更改模式</translation>
    </message>
    <message>
        <source>RPC node address</source>
        <translation>RPC 节点地址</translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation>不再询问</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>接受</translation>
    </message>
    <message>
        <source>This is a public node&apos;s address. Remote mode needs a node you trust; choose Light mode to use public nodes.</source>
        <translation>这是公共节点的地址。远程模式需要您信任的节点；要使用公共节点，请选择轻量模式。</translation>
    </message>
    <message>
        <source>The address could not be used.</source>
        <translation>无法使用此地址。</translation>
    </message>
    <message>
        <source>Node mode</source>
        <translation>节点模式</translation>
    </message>
</context>
<context>
    <name>ZyrNodeRestartFormatter</name>
    <message>
        <source>Action:</source>
        <translation>操作：</translation>
    </message>
    <message>
        <source>Meanwhile:</source>
        <translation>在此期间：</translation>
    </message>
    <message>
        <source>Restart the node?</source>
        <translation>重启节点？</translation>
    </message>
    <message>
        <source>Stop the node on this computer and start it again</source>
        <translation>停止本机上的节点并重新启动</translation>
    </message>
    <message>
        <source>The wallet cannot reach the node until it is back; it reconnects by itself.</source>
        <translation>在节点恢复之前钱包无法连接到它；恢复后会自动重新连接。</translation>
    </message>
</context>
<context>
    <name>ZyrNodeSettingsPanel</name>
    <message>
        <source>Go online at start</source>
        <translation>启动时上线</translation>
    </message>
    <message>
        <source>Debug mode</source>
        <translation>调试模式</translation>
    </message>
    <message>
        <source>Detailed command log</source>
        <translation>详细命令日志</translation>
    </message>
    <message>
        <source>RPC server</source>
        <translation>RPC 服务器</translation>
    </message>
    <message>
        <source>RPC server address</source>
        <translation>RPC 服务器地址</translation>
    </message>
    <message>
        <source>Notification address</source>
        <translation>通知地址</translation>
    </message>
    <message>
        <source>Node settings</source>
        <translation>节点设置</translation>
    </message>
    <message>
        <source>No configuration of a local node was found on this computer.</source>
        <translation>在此计算机上未找到本地节点的配置。</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Role: %1</source>
        <translation>角色: %1</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>未设置</translation>
    </message>
    <message>
        <source>Saved changes take effect when the node restarts.</source>
        <translation>已保存的更改将在节点重启后生效。</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>ZyrNodeWaitPanel</name>
    <message>
        <source>Local</source>
        <translation>本地</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>远程</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>轻量</translation>
    </message>
    <message>
        <source>the node on this computer</source>
        <translation>本机上的节点</translation>
    </message>
    <message>
        <source>the public nodes</source>
        <translation>公共节点</translation>
    </message>
    <message>
        <source>no address entered</source>
        <translation>未输入地址</translation>
    </message>
    <message>
        <source>Creating and restoring a wallet wait for the node. Check the node mode (%1), the node address (%2) and that the node works on the network you want.</source>
        <translation>创建和恢复钱包需要等待节点。请检查节点模式（%1）、节点地址（%2），以及节点是否在您需要的网络上运行。</translation>
    </message>
    <message>
        <source>Change node mode</source>
        <translation>更改节点模式</translation>
    </message>
    <message>
        <source>Import a wallet file</source>
        <translation>导入钱包文件</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>ZyrOpenFilePicker</name>
    <message>
        <source>Folder above</source>
        <translation>上一级文件夹</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>文件类型</translation>
    </message>
    <message>
        <source>Folder chosen: %1</source>
        <translation>所选文件夹：%1</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>此文件夹为空</translation>
    </message>
</context>
<context>
    <name>ZyrOrderCreate</name>
    <message>
        <source>New Order</source>
        <translation>新建订单</translation>
    </message>
    <message>
        <source>Select Type</source>
        <translation>选择类型</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Fee value</source>
        <translation>手续费数额</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>代币</translation>
    </message>
    <message>
        <source>Amount units</source>
        <translation>数量单位</translation>
    </message>
    <message>
        <source>Node address</source>
        <translation>节点地址</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>地区</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Continent</source>
        <translation>大洲</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>证书</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>证书</translation>
    </message>
    <message>
        <source>Create new Order</source>
        <translation>创建新订单</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>代币</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
</context>
<context>
    <name>ZyrOrderCreateDone</name>
    <message>
        <source>Order created
successfully</source>
        <translation>订单
创建成功</translation>
    </message>
    <message>
        <source>Creating order error</source>
        <translation>创建订单出错</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>ZyrOrderHeader</name>
    <message>
        <source>%1 Order %2</source>
        <translation>%1 订单 %2</translation>
    </message>
</context>
<context>
    <name>ZyrOrderInfo</name>
    <message>
        <source>Info about order</source>
        <translation>订单信息</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>复制%1</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersMasterNodeRightPanel</name>
    <message>
        <source>Orders</source>
        <translation>订单</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Personal</source>
        <translation>个人</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>哈希</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>Edit order</source>
        <translation>编辑订单</translation>
    </message>
    <message>
        <source>Create order</source>
        <translation>创建订单</translation>
    </message>
    <message>
        <source>Copy the hash</source>
        <translation>复制哈希</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersPage</name>
    <message>
        <source>Orders loading...</source>
        <translation>正在加载订单...</translation>
    </message>
    <message>
        <source>New Order</source>
        <translation>新建订单</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersScreen</name>
    <message>
        <source>Orders loading...</source>
        <translation>正在加载订单...</translation>
    </message>
</context>
<context>
    <name>ZyrOrdersTab</name>
    <message>
        <source>New Order</source>
        <translation>新建订单</translation>
    </message>
</context>
<context>
    <name>ZyrPlatformNotifier</name>
    <message>
        <source>Show Wallet</source>
        <translation>显示钱包</translation>
    </message>
    <message>
        <source>Enable Notifications</source>
        <translation>启用通知</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Vorteline Wallet</source>
        <translation>Vorteline Wallet</translation>
    </message>
    <message>
        <source>%1 requests approval for &apos;%2&apos;</source>
        <translation>%1 请求批准“%2”</translation>
    </message>
    <message>
        <source>Approval Required</source>
        <translation>需要批准</translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation>连接请求</translation>
    </message>
    <message>
        <source>%1 wants to connect
%2</source>
        <translation>%1 请求连接
%2</translation>
    </message>
</context>
<context>
    <name>ZyrQrImageDialog</name>
    <message>
        <source>Select QR Code Image</source>
        <translation>选择 QR 码图像</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation>图像 (*.png *.jpg *.jpeg *.bmp *.gif)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>图像 (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
</context>
<context>
    <name>ZyrQrScannerPopup</name>
    <message>
        <source>Could not find valid QR code in image</source>
        <translation>在图像中未找到有效的 QR 码</translation>
    </message>
    <message>
        <source>Point camera at wallet address QR code</source>
        <translation>将摄像头对准钱包地址 QR 码</translation>
    </message>
    <message>
        <source>Point camera at WalletConnect QR code</source>
        <translation>将摄像头对准 WalletConnect QR 码</translation>
    </message>
    <message>
        <source>Camera Permission Required</source>
        <translation>需要摄像头权限</translation>
    </message>
    <message>
        <source>Please allow camera access in your device settings to scan QR codes.</source>
        <translation>请在设备设置中允许访问摄像头以扫描 QR 码。</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>打开设置</translation>
    </message>
    <message>
        <source>Choose from Gallery Instead</source>
        <translation>改为从相册选择</translation>
    </message>
    <message>
        <source>Scan QR Code</source>
        <translation>扫描 QR 码</translation>
    </message>
    <message>
        <source>Choose from Gallery</source>
        <translation>从相册选择</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>QR Code Detected!</source>
        <translation>已检测到 QR 码！</translation>
    </message>
</context>
<context>
    <name>ZyrQueueRemovalFormatter</name>
    <message>
        <source>Transfer:</source>
        <translation>转账:</translation>
    </message>
    <message>
        <source>The queue no longer holds this transfer</source>
        <translation>队列中已不再有此转账</translation>
    </message>
    <message>
        <source>Remove a queued transfer</source>
        <translation>移除排队的转账</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>发送至:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Then:</source>
        <translation>随后:</translation>
    </message>
    <message>
        <source>The transfer leaves the queue and is not sent.</source>
        <translation>该转账离开队列，不会被发送。</translation>
    </message>
    <message>
        <source>Remove %1 %2 from the queue?</source>
        <translation>从队列中移除 %1 %2？</translation>
    </message>
</context>
<context>
    <name>ZyrReceiveScreen</name>
    <message>
        <source>Receive</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>ZyrRecipientDropDown</name>
    <message>
        <source>Address book</source>
        <translation>地址簿</translation>
    </message>
    <message>
        <source>Save name</source>
        <translation>保存名称</translation>
    </message>
    <message>
        <source>Edit name</source>
        <translation>编辑名称</translation>
    </message>
    <message>
        <source>Delete contact</source>
        <translation>删除联系人</translation>
    </message>
    <message>
        <source>Choose from the address book</source>
        <translation>从地址簿中选择</translation>
    </message>
    <message>
        <source>Contact name</source>
        <translation>联系人名称</translation>
    </message>
    <message>
        <source>Save the name of %1</source>
        <translation>保存 %1 的名称</translation>
    </message>
    <message>
        <source>Edit the name of %1</source>
        <translation>编辑 %1 的名称</translation>
    </message>
    <message>
        <source>Delete the contact %1</source>
        <translation>删除联系人 %1</translation>
    </message>
    <message>
        <source>Send to %1</source>
        <translation>发送给 %1</translation>
    </message>
</context>
<context>
    <name>ZyrRecoveryPanel</name>
    <message>
        <source>File loaded</source>
        <translation>文件已加载</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>文件已保存</translation>
    </message>
    <message>
        <source>File loading error.</source>
        <translation>文件加载错误。</translation>
    </message>
    <message>
        <source>File saving error.</source>
        <translation>文件保存错误。</translation>
    </message>
    <message>
        <source>The clipboard does not
contain 24 words</source>
        <translation>剪贴板中
不包含 24 个单词</translation>
    </message>
    <message>
        <source>Restore wallet</source>
        <translation>恢复钱包</translation>
    </message>
    <message>
        <source>New wallet</source>
        <translation>新建钱包</translation>
    </message>
    <message numerus="yes">
        <source>Recovery method: %n words</source>
        <translation>
            <numerusform>恢复方式: %n 个单词</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovery method: Backup file</source>
        <translation>恢复方式: 备份文件</translation>
    </message>
    <message>
        <source>Copy the previously saved words to the clipboard and click the &apos;Paste&apos; button.</source>
        <translation>将之前保存的单词复制到剪贴板，然后点击“粘贴”按钮。</translation>
    </message>
    <message>
        <source>Keep these words in a safe place. They will be required to restore your wallet in case of loss of access to it.</source>
        <translation>请将这些单词保存在安全的地方。如果您无法访问钱包，将需要它们来恢复钱包。</translation>
    </message>
    <message>
        <source>Click the &apos;Load&apos; button and select the previously saved backup file.</source>
        <translation>点击“加载”按钮并选择之前保存的备份文件。</translation>
    </message>
    <message>
        <source>Click the &apos;Save&apos; button and keep backup file in a safe place. They will be required to restore your wallet in case of loss of access to it.</source>
        <translation>点击“保存”按钮并将备份文件保存在安全的地方。如果您无法访问钱包，将需要该文件来恢复钱包。</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Words copied</source>
        <translation>单词已复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>clear all</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Open wallet recovery file...</source>
        <translation>打开钱包恢复文件...</translation>
    </message>
    <message>
        <source>Save wallet recovery file...</source>
        <translation>保存钱包恢复文件...</translation>
    </message>
    <message>
        <source>Wallet recovery files (*.walletbackup)</source>
        <translation>钱包恢复文件 (*.walletbackup)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>Confirm Creation</source>
        <translation>确认创建</translation>
    </message>
    <message>
        <source>I&apos;m aware that a wallet seed phrase can&apos;t be generated after wallet creation</source>
        <translation>我知道钱包创建后无法再生成钱包助记词</translation>
    </message>
    <message>
        <source>I&apos;m aware that a wallet backup file can&apos;t be generated after wallet creation</source>
        <translation>我知道钱包创建后无法再生成钱包备份文件</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I save the seed phrase correctly I will lose access to my wallet after deleting it</source>
        <translation>我知道如果未正确保存助记词，删除钱包后我将无法再访问该钱包</translation>
    </message>
    <message>
        <source>I&apos;m aware that unless I have an undamaged backup file I will lose access to my wallet after deleting it</source>
        <translation>我知道如果没有完好的备份文件，删除钱包后我将无法再访问该钱包</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message numerus="yes">
        <source>Type or paste all %n words to go on.</source>
        <translation>
            <numerusform>输入或粘贴全部 %n 个单词以继续。</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy the words, or tick &quot;I have written the words down&quot;, to go on.</source>
        <translation>复制这些单词，或勾选“我已抄写这些单词”，以继续。</translation>
    </message>
    <message>
        <source>Load the backup file to go on.</source>
        <translation>加载备份文件以继续。</translation>
    </message>
    <message>
        <source>Save the backup file to go on.</source>
        <translation>保存备份文件以继续。</translation>
    </message>
    <message>
        <source>I have written the words down</source>
        <translation>我已抄写这些单词</translation>
    </message>
    <message numerus="yes">
        <source>The clipboard does not contain %n words</source>
        <translation>
            <numerusform>剪贴板中没有 %n 个单词</numerusform>
        </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Word %1</source>
        <translation>第 %1 个词</translation>
    </message>
    <message>
        <source>Word %1 is not in the word list.</source>
        <translation>第 %1 个单词不在单词列表中。</translation>
    </message>
    <message>
        <source>Words %1 are not in the word list.</source>
        <translation>第 %1 个单词不在单词列表中。</translation>
    </message>
    <message>
        <source>Check the words before restoring</source>
        <translation>恢复前请检查这些单词</translation>
    </message>
    <message>
        <source>Words outside the list make another wallet, not the one written on your paper: it is empty, and what it receives is lost when you later restore from the right words.</source>
        <translation>不在列表中的单词会生成另一个钱包，而不是您纸上记录的那个：它是空的，当您以后用正确的单词恢复时，它收到的资金将会丢失。</translation>
    </message>
    <message>
        <source>Check the words</source>
        <translation>检查单词</translation>
    </message>
    <message>
        <source>Restore anyway</source>
        <translation>仍然恢复</translation>
    </message>
</context>
<context>
    <name>ZyrRemoveMasterNodePopup</name>
    <message>
        <source>Are you sure you would like to delete this master node?</source>
        <translation>您确定要删除此主节点吗？</translation>
    </message>
    <message>
        <source>Warning: Before deleting the master node, it is recommended to save all data about it for potential future recovery.</source>
        <translation>警告: 删除主节点前，建议保存其所有数据，以便将来可能需要恢复。</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>地址:</translation>
    </message>
    <message>
        <source>Stake:</source>
        <translation>质押:</translation>
    </message>
    <message>
        <source>I am sure that I want to delete this master node</source>
        <translation>我确定要删除此主节点</translation>
    </message>
    <message>
        <source>Delete Master Node</source>
        <translation>删除主节点</translation>
    </message>
</context>
<context>
    <name>ZyrRunCmdFormatter</name>
    <message>
        <source>Command:</source>
        <translation>命令:</translation>
    </message>
    <message>
        <source>Runs on:</source>
        <translation>运行于:</translation>
    </message>
    <message>
        <source>the node&apos;s command server</source>
        <translation>节点的命令服务器</translation>
    </message>
    <message>
        <source>the node&apos;s tool program on this computer</source>
        <translation>此计算机上节点的工具程序</translation>
    </message>
    <message>
        <source>Run console command</source>
        <translation>运行控制台命令</translation>
    </message>
</context>
<context>
    <name>ZyrSaveFileDialog</name>
    <message>
        <source>Replace file?</source>
        <translation>替换文件？</translation>
    </message>
    <message>
        <source>A file named &quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>名为“%1”的文件已存在。要替换它吗？</translation>
    </message>
    <message>
        <source>Type a file name.</source>
        <translation>请输入文件名。</translation>
    </message>
    <message>
        <source>Folder above</source>
        <translation>上一级文件夹</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a folder. Type the file name only: the file is saved in the folder shown.</source>
        <translation>“%1”包含文件夹。请只输入文件名：文件将保存在所示文件夹中。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name.</source>
        <translation>“%1”不是文件名。</translation>
    </message>
    <message>
        <source>The folder shown no longer exists. Choose another folder.</source>
        <translation>所示文件夹已不存在。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>The folder shown cannot be written to. Choose another folder.</source>
        <translation>无法写入所示文件夹。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>The file cannot be saved here.</source>
        <translation>无法在此保存文件。</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>文件类型</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>此文件夹为空</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
</context>
<context>
    <name>ZyrSettingsScreen</name>
    <message>
        <source>Wallets</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>钱包设置</translation>
    </message>
    <message>
        <source>Add a wallet</source>
        <translation>添加钱包</translation>
    </message>
</context>
<context>
    <name>ZyrSettingsSections</name>
    <message>
        <source>Local</source>
        <translation>本地</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>远程</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>轻量</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Remove the node&apos;s data?</source>
        <translation>删除节点数据？</translation>
    </message>
    <message>
        <source>The node&apos;s chains and database are deleted and downloaded again from the network. Wallet files are not touched.</source>
        <translation>节点的链和数据库将被删除，并从网络重新下载。钱包文件不受影响。</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>节点</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Node mode</source>
        <translation>节点模式</translation>
    </message>
    <message>
        <source>Remote node address</source>
        <translation>远程节点地址</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>The node runs on this computer.</source>
        <translation>节点在此计算机上运行。</translation>
    </message>
    <message>
        <source>The wallet works with a node you trust at the address above.</source>
        <translation>钱包将使用上述地址处您信任的节点。</translation>
    </message>
    <message>
        <source>The wallet works with public nodes; the node&apos;s own settings are not available.</source>
        <translation>钱包将使用公共节点；节点自身的设置不可用。</translation>
    </message>
    <message>
        <source>Restart node</source>
        <translation>重启节点</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>正在删除...</translation>
    </message>
    <message>
        <source>Remove node data</source>
        <translation>删除节点数据</translation>
    </message>
    <message>
        <source>Node settings...</source>
        <translation>节点设置...</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>Tell me when a new wallet version is out</source>
        <translation>钱包有新版本时通知我</translation>
    </message>
    <message>
        <source>Tell me when the node needs an update</source>
        <translation>节点需要更新时通知我</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>界面</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>布局</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>紧凑</translation>
    </message>
    <message>
        <source>This is a public node&apos;s address. Remote mode needs a node you trust; choose Light mode to use public nodes.</source>
        <translation>这是公共节点的地址。远程模式需要您信任的节点；要使用公共节点，请选择轻量模式。</translation>
    </message>
    <message>
        <source>Restarting the node...</source>
        <translation>正在重启节点...</translation>
    </message>
</context>
<context>
    <name>ZyrSharedFundsController</name>
    <message>
        <source>The operation was not sent: some of its details are missing.</source>
        <translation>操作未发送：缺少部分信息。</translation>
    </message>
</context>
<context>
    <name>ZyrSharedFundsTab</name>
    <message>
        <source>Shared Fund
Placed to queue</source>
        <translation>共享资金
已加入队列</translation>
    </message>
    <message>
        <source>Id queue:
</source>
        <translation>队列 ID:
</translation>
    </message>
    <message>
        <source>Id queue copied</source>
        <translation>队列 ID 已复制</translation>
    </message>
    <message>
        <source>Shared fund
Created successfully!</source>
        <translation>共享资金
创建成功！</translation>
    </message>
    <message>
        <source>Address:
</source>
        <translation>地址:
</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>Shared fund
Creating error</source>
        <translation>共享资金
创建出错</translation>
    </message>
    <message>
        <source>Refill
Placed to queue</source>
        <translation>充值
已加入队列</translation>
    </message>
    <message>
        <source>Refill
Successfully!</source>
        <translation>充值
成功！</translation>
    </message>
    <message>
        <source>Refill
Error!</source>
        <translation>充值
出错！</translation>
    </message>
    <message>
        <source>Hash:
</source>
        <translation>哈希:
</translation>
    </message>
    <message>
        <source>Shared funds
Placed to queue</source>
        <translation>共享资金
已加入队列</translation>
    </message>
    <message>
        <source>Shared funds
Created successfully!</source>
        <translation>共享资金
创建成功！</translation>
    </message>
    <message>
        <source>Shared funds
Error create!</source>
        <translation>共享资金
创建出错！</translation>
    </message>
</context>
<context>
    <name>ZyrStartMasterNodeRightPanel</name>
    <message>
        <source>Create new certificate</source>
        <translation>创建新证书</translation>
    </message>
    <message>
        <source>Upload certificate</source>
        <translation>上传证书</translation>
    </message>
    <message>
        <source>Select existing certificate</source>
        <translation>选择现有证书</translation>
    </message>
    <message>
        <source>Start master node</source>
        <translation>启动主节点</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>证书</translation>
    </message>
    <message>
        <source>Enter certificate name</source>
        <translation>输入证书名称</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>签名</translation>
    </message>
    <message>
        <source>Unpin certificate</source>
        <translation>取消固定证书</translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation>证书</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Fee value</source>
        <translation>手续费数额</translation>
    </message>
    <message>
        <source>Stake value</source>
        <translation>质押数额</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>余额:</translation>
    </message>
    <message>
        <source>Start Master Node</source>
        <translation>启动主节点</translation>
    </message>
    <message>
        <source>Existing certificate</source>
        <translation>现有证书</translation>
    </message>
    <message>
        <source>Certificates (%1)</source>
        <translation>证书 (%1)</translation>
    </message>
</context>
<context>
    <name>ZyrTokensTab</name>
    <message>
        <source>List of all available tokens in the networks</source>
        <translation>各网络中所有可用代币的列表</translation>
    </message>
    <message>
        <source>Total Supply</source>
        <translation>总供应量</translation>
    </message>
    <message>
        <source>Info about token</source>
        <translation>代币信息</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Auth signs</source>
        <translation>授权签名</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>标志</translation>
    </message>
    <message>
        <source>Decimals</source>
        <translation>小数位数</translation>
    </message>
    <message>
        <source>Current supply</source>
        <translation>当前供应量</translation>
    </message>
    <message>
        <source>Total supply</source>
        <translation>总供应量</translation>
    </message>
    <message>
        <source>Total emissions</source>
        <translation>总发行量</translation>
    </message>
    <message>
        <source>Ticker from</source>
        <translation>来源代码</translation>
    </message>
    <message>
        <source>Ticker rate</source>
        <translation>代码汇率</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>签名</translation>
    </message>
    <message>
        <source>KEY</source>
        <translation>密钥</translation>
    </message>
    <message>
        <source>Key sign copied</source>
        <translation>密钥签名已复制</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Emission</source>
        <translation>发行</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Copy the sign key</source>
        <translation>复制签名密钥</translation>
    </message>
</context>
<context>
    <name>ZyrTransactionQueueController</name>
    <message>
        <source>Not enough %1: the operation needs %2 %1, the balance is %3 %1.</source>
        <translation>%1 不足：该操作需要 %2 %1，余额为 %3 %1。</translation>
    </message>
</context>
<context>
    <name>ZyrTransferAnnouncer</name>
    <message>
        <source>Your transfer of %1 is sent.</source>
        <translation>您的 %1 转账已发送。</translation>
    </message>
    <message>
        <source>The network declined it.</source>
        <translation>网络拒绝了它。</translation>
    </message>
    <message>
        <source>Your transfer of %1 failed: %2</source>
        <translation>您的 %1 转账失败：%2</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>证书:</translation>
    </message>
    <message>
        <source>Public key:</source>
        <translation>公钥:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Conditional transaction creation</source>
        <translation>创建条件交易</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondRefillFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Conditional transaction refill</source>
        <translation>条件交易充值</translation>
    </message>
</context>
<context>
    <name>ZyrTxCondRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Service UID:</source>
        <translation>服务 UID:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Conditional transaction removal</source>
        <translation>删除条件交易</translation>
    </message>
</context>
<context>
    <name>ZyrTxCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>发送至:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Recipient %1</source>
        <translation>收款人 %1</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>总金额</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>过大</translation>
    </message>
    <message>
        <source>Warning:</source>
        <translation>警告:</translation>
    </message>
    <message>
        <source>%1 recipients but %2 amounts: the transfer will be refused</source>
        <translation>%1 个收款人但有 %2 个金额: 转账将被拒绝</translation>
    </message>
    <message>
        <source>Transfer of tokens to another wallet</source>
        <translation>将代币转账到另一个钱包</translation>
    </message>
    <message>
        <source>Burning of tokens.</source>
        <translation>销毁代币。</translation>
    </message>
    <message>
        <source>Bridge transaction or other custom transactions.</source>
        <translation>跨链桥交易或其他自定义交易。</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>The address %1 is of %2, not %3: the transfer will be refused</source>
        <translation>地址 %1 属于 %2 网络，而不是 %3：转账将被拒绝</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexOrderCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>交易对:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>汇率:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>DEX order creation transaction</source>
        <translation>DEX 订单创建交易</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexOrderRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>交易对:</translation>
    </message>
    <message>
        <source>You will receive:</source>
        <translation>您将接收:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>汇率:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>DEX order removal transaction</source>
        <translation>DEX 订单删除交易</translation>
    </message>
</context>
<context>
    <name>ZyrTxDexPurchaseFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>交易对:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>汇率:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>DEX order purchase transaction</source>
        <translation>DEX 订单购买交易</translation>
    </message>
</context>
<context>
    <name>ZyrTxJsonFormatter</name>
    <message>
        <source>JSON transaction creation</source>
        <translation>JSON 交易创建</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Transaction:</source>
        <translation>交易:</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>缺失</translation>
    </message>
    <message>
        <source>cannot be read as a transaction</source>
        <translation>无法解析为交易</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Change:</source>
        <translation>找零:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>发送至:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>总金额</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>过大</translation>
    </message>
</context>
<context>
    <name>ZyrTxOrderStakerFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Tax:</source>
        <translation>税费:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Staker order creation transaction</source>
        <translation>质押者订单创建交易</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedHoldFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Signs minimum:</source>
        <translation>最少签名数:</translation>
    </message>
    <message>
        <source>pKey hashes:</source>
        <translation>pKey 哈希:</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>标签:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Shared Funds Hold</source>
        <translation>共享资金锁定</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedRefillFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Shared Funds Refill</source>
        <translation>共享资金充值</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedSignFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>证书:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Shared Funds Sign</source>
        <translation>共享资金签名</translation>
    </message>
</context>
<context>
    <name>ZyrTxSharedTakeFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>发送至:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Shared Funds Take</source>
        <translation>共享资金提取</translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation>总金额</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>过大</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexCancelAllFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>交易对:</translation>
    </message>
    <message>
        <source>Side:</source>
        <translation>方向:</translation>
    </message>
    <message>
        <source>Seller:</source>
        <translation>卖方:</translation>
    </message>
    <message>
        <source>Limit:</source>
        <translation>限额:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>DEX v2 cancel all orders</source>
        <translation>DEX v2 取消所有订单</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexMigrateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>From (old tx):</source>
        <translation>来自 (旧交易):</translation>
    </message>
    <message>
        <source>New rate:</source>
        <translation>新汇率:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>DEX v2 order migration</source>
        <translation>DEX v2 订单迁移</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>交易对:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>汇率:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>数额:</translation>
    </message>
    <message>
        <source>Fill policy:</source>
        <translation>成交策略:</translation>
    </message>
    <message>
        <source>Min fill value:</source>
        <translation>最小成交数额:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>DEX v2 order creation</source>
        <translation>DEX v2 订单创建</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderRemoveFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>订单:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>DEX v2 order removal</source>
        <translation>DEX v2 订单删除</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexOrderUpdateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>订单:</translation>
    </message>
    <message>
        <source>New value:</source>
        <translation>新数额:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>DEX v2 order update</source>
        <translation>DEX v2 订单更新</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseAutoFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>交易对:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>数额:</translation>
    </message>
    <message>
        <source>Min rate:</source>
        <translation>最低汇率:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>剩余部分订单汇率:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>服务费:</translation>
    </message>
    <message>
        <source>DEX v2 auto purchase</source>
        <translation>DEX v2 自动购买</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>订单:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>交易对:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>数额:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>剩余部分订单汇率:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>服务费:</translation>
    </message>
    <message>
        <source>DEX v2 purchase</source>
        <translation>DEX v2 购买</translation>
    </message>
</context>
<context>
    <name>ZyrTxSrvDexPurchaseMultiFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Orders count:</source>
        <translation>订单数量:</translation>
    </message>
    <message>
        <source>Pair:</source>
        <translation>交易对:</translation>
    </message>
    <message>
        <source>Total value:</source>
        <translation>总数额:</translation>
    </message>
    <message>
        <source>Leftover order rate:</source>
        <translation>剩余部分订单汇率:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation>服务费:</translation>
    </message>
    <message>
        <source>DEX v2 multi-order purchase</source>
        <translation>DEX v2 多订单购买</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeDelegateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>证书:</translation>
    </message>
    <message>
        <source>Node address:</source>
        <translation>节点地址:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Stake delegate transaction</source>
        <translation>质押委托交易</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeInvalidateFormatter</name>
    <message>
        <source>Stake invalidate transaction</source>
        <translation>质押作废交易</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeLockFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额:</translation>
    </message>
    <message>
        <source>Time staking:</source>
        <translation>质押时长:</translation>
    </message>
    <message>
        <source>Reinvest:</source>
        <translation>复投:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Stake lock transaction</source>
        <translation>质押锁定交易</translation>
    </message>
</context>
<context>
    <name>ZyrTxStakeTakeFormatter</name>
    <message>
        <source>Stake take transaction</source>
        <translation>质押提取交易</translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
</context>
<context>
    <name>ZyrTxVoteFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Hash:</source>
        <translation>哈希:</translation>
    </message>
    <message>
        <source>Index:</source>
        <translation>索引:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Voting transaction</source>
        <translation>投票交易</translation>
    </message>
</context>
<context>
    <name>ZyrTxVotingFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation>钱包名称:</translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation>钱包地址:</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络:</translation>
    </message>
    <message>
        <source>Question:</source>
        <translation>问题:</translation>
    </message>
    <message>
        <source>Option:</source>
        <translation>选项:</translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation>验证者费:</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络费:</translation>
    </message>
    <message>
        <source>Voting creation transaction</source>
        <translation>创建投票交易</translation>
    </message>
</context>
<context>
    <name>ZyrUnreadableWallets</name>
    <message>
        <source>it was written by a newer version</source>
        <translation>它由较新的版本写入</translation>
    </message>
    <message>
        <source>it is not a wallet file</source>
        <translation>它不是钱包文件</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>文件已损坏</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>无法打开文件</translation>
    </message>
    <message>
        <source>its name must end in .vwallet</source>
        <translation>其名称必须以 .vwallet 结尾</translation>
    </message>
    <message>
        <source>its name is another wallet&apos;s name written another way (letter case, composed letters): rename one of them</source>
        <translation>其名称是另一个钱包的名称的另一种写法（大小写、组合字母）：请重命名其中一个</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>无法读取文件</translation>
    </message>
    <message>
        <source>Wallet file %1 is there but cannot be read: %2.</source>
        <translation>钱包文件 %1 存在，但无法读取：%2。</translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationBottomSheet</name>
    <message>
        <source>Action required</source>
        <translation>需要操作</translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationPopupContent</name>
    <message>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Technical</source>
        <translation>技术信息</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>已复制</translation>
    </message>
    <message>
        <source>No details available</source>
        <translation>无可用详情</translation>
    </message>
    <message>
        <source>JSON copied</source>
        <translation>JSON 已复制</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>复制%1</translation>
    </message>
    <message>
        <source>Copy the JSON</source>
        <translation>复制 JSON</translation>
    </message>
</context>
<context>
    <name>ZyrVPNOrdersController</name>
    <message>
        <source>The VPN orders address is not set</source>
        <translation>未设置 VPN 订单地址</translation>
    </message>
    <message>
        <source>The VPN orders address is not an http or https address</source>
        <translation>VPN 订单地址不是 http 或 https 地址</translation>
    </message>
    <message>
        <source>The VPN orders reply is larger than 1 MiB</source>
        <translation>VPN 订单响应大于 1 MiB</translation>
    </message>
    <message>
        <source>The VPN orders service did not answer within 15 s</source>
        <translation>VPN 订单服务在 15 s 内未响应</translation>
    </message>
    <message>
        <source>The VPN orders request failed</source>
        <translation>VPN 订单请求失败</translation>
    </message>
</context>
<context>
    <name>ZyrVPNServiceTab</name>
    <message>
        <source>Create your first VPN order</source>
        <translation>创建您的第一个 VPN 订单</translation>
    </message>
    <message>
        <source>New VPN order</source>
        <translation>新建 VPN 订单</translation>
    </message>
    <message>
        <source>Location </source>
        <translation>位置 </translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Node Addr</source>
        <translation>节点地址</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
</context>
<context>
    <name>ZyrVpnClientScreen</name>
    <message>
        <source>Time connected:</source>
        <translation>连接时长:</translation>
    </message>
    <message>
        <source>Connection established</source>
        <translation>连接已建立</translation>
    </message>
    <message>
        <source>IP requested</source>
        <translation>请求的 IP</translation>
    </message>
    <message>
        <source>Virtual network interface</source>
        <translation>虚拟网络接口</translation>
    </message>
    <message>
        <source>Download speed</source>
        <translation>下载速度</translation>
    </message>
    <message>
        <source>Upload speed</source>
        <translation>上传速度</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载量</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Packets received</source>
        <translation>已接收数据包</translation>
    </message>
    <message>
        <source>Packets sent</source>
        <translation>已发送数据包</translation>
    </message>
    <message>
        <source>Current usage</source>
        <translation>当前用量</translation>
    </message>
    <message>
        <source>Escrow payment</source>
        <translation>托管付款</translation>
    </message>
    <message>
        <source>Escrow spent</source>
        <translation>托管已用</translation>
    </message>
    <message>
        <source>Escrow left</source>
        <translation>托管剩余</translation>
    </message>
    <message>
        <source>Summary spent</source>
        <translation>总已用</translation>
    </message>
    <message>
        <source>Summary left</source>
        <translation>总剩余</translation>
    </message>
    <message>
        <source>Top up</source>
        <translation>充值</translation>
    </message>
    <message>
        <source>Refund</source>
        <translation>退款</translation>
    </message>
    <message>
        <source>VPN orders</source>
        <translation>VPN 订单</translation>
    </message>
</context>
<context>
    <name>ZyrVpnClientTopPanel</name>
    <message>
        <source>Connected to:</source>
        <translation>已连接到:</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
</context>
<context>
    <name>ZyrWalletControlPopups</name>
    <message>
        <source>Wallet controls</source>
        <translation>钱包管理</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Create new wallet</source>
        <translation>创建新钱包</translation>
    </message>
    <message>
        <source>Create a new wallet</source>
        <translation>创建新钱包</translation>
    </message>
    <message>
        <source>Restore wallet</source>
        <translation>恢复钱包</translation>
    </message>
    <message>
        <source>Restore wallet from seed phrase or backup file</source>
        <translation>通过助记词或备份文件恢复钱包</translation>
    </message>
    <message>
        <source>Import wallet</source>
        <translation>导入钱包</translation>
    </message>
    <message>
        <source>Import existing .vwallet file</source>
        <translation>导入现有 .vwallet 文件</translation>
    </message>
    <message>
        <source>Export wallet</source>
        <translation>导出钱包</translation>
    </message>
    <message>
        <source>Export wallet to .vwallet file</source>
        <translation>将钱包导出为 .vwallet 文件</translation>
    </message>
    <message>
        <source>Manage wallets</source>
        <translation>管理钱包</translation>
    </message>
    <message>
        <source>Open wallet manager</source>
        <translation>打开钱包管理器</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>地址簿</translation>
    </message>
    <message>
        <source>Named recipient addresses</source>
        <translation>已命名的收款地址</translation>
    </message>
    <message>
        <source>Import Wallet</source>
        <translation>导入钱包</translation>
    </message>
    <message>
        <source>Wallet files (*.vwallet)</source>
        <translation>钱包文件 (*.vwallet)</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>导入错误</translation>
    </message>
    <message>
        <source>Wallets list</source>
        <translation>钱包列表</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Outdated signature!</source>
        <translation>签名已过时！</translation>
    </message>
    <message>
        <source>Imported from node</source>
        <translation>从节点导入</translation>
    </message>
    <message>
        <source>Node wallet cannot be modified</source>
        <translation>节点钱包无法修改</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>解锁钱包</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>停用钱包</translation>
    </message>
    <message>
        <source>You must unlock the wallet before you can delete it.</source>
        <translation>您必须先解锁钱包才能将其删除。</translation>
    </message>
    <message>
        <source>Delete wallet</source>
        <translation>删除钱包</translation>
    </message>
    <message>
        <source>Export Wallet</source>
        <translation>导出钱包</translation>
    </message>
    <message>
        <source>Select wallet to export</source>
        <translation>选择要导出的钱包</translation>
    </message>
    <message>
        <source>Node wallet</source>
        <translation>节点钱包</translation>
    </message>
    <message>
        <source>Imported wallet</source>
        <translation>导入的钱包</translation>
    </message>
    <message>
        <source>App wallet</source>
        <translation>应用钱包</translation>
    </message>
    <message>
        <source>Wallet is locked</source>
        <translation>钱包已锁定</translation>
    </message>
    <message>
        <source>Wallet is unlocked</source>
        <translation>钱包已解锁</translation>
    </message>
    <message>
        <source>Node wallet cannot be exported</source>
        <translation>节点钱包无法导出</translation>
    </message>
    <message>
        <source>Are you sure you would like to delete this wallet?</source>
        <translation>您确定要删除此钱包吗？</translation>
    </message>
    <message>
        <source>When the Wallet is restarted, this wallet will be re-ported from the vorteline node.</source>
        <translation>钱包应用重启后，此钱包将从 vorteline 节点重新导入。</translation>
    </message>
    <message>
        <source>I am sure that I want to delete this wallet</source>
        <translation>我确定要删除此钱包</translation>
    </message>
    <message>
        <source>Export error</source>
        <translation>导出错误</translation>
    </message>
    <message>
        <source>Wallet exported to %1</source>
        <translation>钱包已导出到 %1</translation>
    </message>
    <message>
        <source>The node cannot be reached: creating and restoring a wallet wait for it.</source>
        <translation>无法连接节点：创建和恢复钱包需要等待节点。</translation>
    </message>
    <message>
        <source>Delete the wallet %1</source>
        <translation>删除钱包 %1</translation>
    </message>
    <message>
        <source>Shows how to move the wallet %1 to a current signature</source>
        <translation>显示如何将钱包 %1 迁移到当前签名</translation>
    </message>
</context>
<context>
    <name>ZyrWalletNames</name>
    <message>
        <source>The name %1 looks like the name of the wallet %2 (their letters look alike), so the two could be taken for one another. The existing wallet was kept; choose another name.</source>
        <translation>名称 %1 看起来像钱包 %2 的名称（字母外观相同），二者可能被混淆。现有钱包已保留；请选择其他名称。</translation>
    </message>
    <message>
        <source>The name %1 holds a character that cannot be seen or that turns the direction of the text (U+%2), so it would look like another name. Choose another name.</source>
        <translation>名称 %1 含有看不见或会改变文字方向的字符（U+%2），因此会看起来像另一个名称。请选择其他名称。</translation>
    </message>
</context>
<context>
    <name>ZyrWalletOutdatedChecker</name>
    <message>
        <source>Wallets with outdated signatures</source>
        <translation>签名已过时的钱包</translation>
    </message>
    <message>
        <source>Our service is performing a security upgrade. Your current wallet uses an outdated signature type. Please, to avoid issues, create a new wallet and transfer your funds.</source>
        <translation>我们的服务正在进行安全升级。您当前的钱包使用的是过时的签名类型。为避免出现问题，请创建新钱包并转移您的资金。</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPage</name>
    <message>
        <source>You don’t have any wallets. Create a new wallet or import an existing one.</source>
        <translation>您还没有任何钱包。请创建新钱包或导入现有钱包。</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>开始使用</translation>
    </message>
    <message>
        <source>Wallet protected</source>
        <translation>钱包受保护</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>解锁钱包</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>地址簿</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>代币</translation>
    </message>
    <message>
        <source>Shared funds</source>
        <translation>共享资金</translation>
    </message>
    <message>
        <source> address: </source>
        <translation> 地址: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>Wallet loading...</source>
        <translation>正在加载钱包...</translation>
    </message>
    <message>
        <source>Last Actions loading...</source>
        <translation>正在加载最近操作...</translation>
    </message>
    <message>
        <source>Data loading...</source>
        <translation>正在加载数据...</translation>
    </message>
    <message>
        <source>There are no tokens yet</source>
        <translation>暂无代币</translation>
    </message>
    <message>
        <source>Show less tokens</source>
        <translation>收起代币</translation>
    </message>
    <message>
        <source>Show all tokens</source>
        <translation>显示所有代币</translation>
    </message>
    <message>
        <source>Last actions</source>
        <translation>最近操作</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余额</translation>
    </message>
    <message>
        <source>Wallet address</source>
        <translation>钱包地址</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>钱包设置</translation>
    </message>
    <message>
        <source>Show QR code</source>
        <translation>显示二维码</translation>
    </message>
    <message>
        <source>The wallet is locked: unlock it to send tokens.</source>
        <translation>钱包已锁定：请解锁后再发送代币。</translation>
    </message>
    <message>
        <source>Not confirmed since %1</source>
        <translation>自 %1 起未确认</translation>
    </message>
    <message>
        <source>Not confirmed by the node</source>
        <translation>节点未确认</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>复制 %1 地址</translation>
    </message>
    <message>
        <source>Show the %1 address as a QR code</source>
        <translation>以二维码显示 %1 地址</translation>
    </message>
    <message>
        <source>A view of the current wallet</source>
        <translation>当前钱包的视图</translation>
    </message>
    <message>
        <source>Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.</source>
        <translation>离线：没有节点响应。请检查节点是否在运行，并在“设置”中检查节点模式和地址；发送和 Web3 会等待节点响应。</translation>
    </message>
    <message>
        <source>The network shown</source>
        <translation>显示的网络</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPopup</name>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ZyrWalletPopups</name>
    <message>
        <source>Unlock wallet</source>
        <translation>解锁钱包</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>The wallet&apos;s activation has expired. </source>
        <translation>钱包的激活已过期。 </translation>
    </message>
    <message>
        <source>Enter the password of the wallet %1</source>
        <translation>输入钱包 %1 的密码</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 小时</translation>
    </message>
    <message>
        <source>8 hours</source>
        <translation>8 小时</translation>
    </message>
    <message>
        <source>24 hours</source>
        <translation>24 小时</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>停用钱包</translation>
    </message>
    <message>
        <source>Deactivate</source>
        <translation>停用</translation>
    </message>
    <message>
        <source>Lock the wallet %1? Its password will be needed to use it again.</source>
        <translation>锁定钱包 %1？再次使用时需要输入其密码。</translation>
    </message>
    <message>
        <source>Create password for this wallet</source>
        <translation>为此钱包创建密码</translation>
    </message>
    <message>
        <source>Create password</source>
        <translation>创建密码</translation>
    </message>
    <message>
        <source>The wallet %1 has no password. Protect it with one?</source>
        <translation>钱包 %1 没有密码。是否设置密码进行保护？</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Password (Confirmation)</source>
        <translation>密码 (确认)</translation>
    </message>
    <message>
        <source>Wallet password must contain at least 4 characters</source>
        <translation>钱包密码至少需要 4 个字符</translation>
    </message>
    <message>
        <source>You entered two different passwords. Please try again.</source>
        <translation>两次输入的密码不一致。请重试。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Wrong password. Check it and try again.</source>
        <translation>密码错误。请检查后重试。</translation>
    </message>
    <message>
        <source>The wallet could not be unlocked: %1</source>
        <translation>无法解锁钱包：%1</translation>
    </message>
    <message>
        <source>Unlocking...</source>
        <translation>正在解锁...</translation>
    </message>
    <message>
        <source>Password created</source>
        <translation>密码已创建</translation>
    </message>
    <message>
        <source>The password could not be created.</source>
        <translation>无法创建密码。</translation>
    </message>
    <message>
        <source>Unlock for</source>
        <translation>解锁时长</translation>
    </message>
</context>
<context>
    <name>ZyrWalletSettingsSheet</name>
    <message>
        <source>Wallet settings</source>
        <translation>钱包设置</translation>
    </message>
    <message>
        <source>Node wallet cannot be modified</source>
        <translation>节点钱包无法修改</translation>
    </message>
    <message>
        <source>The wallet has no password.</source>
        <translation>该钱包没有密码。</translation>
    </message>
    <message>
        <source>Wallet is locked</source>
        <translation>钱包已锁定</translation>
    </message>
    <message>
        <source>Wallet is unlocked</source>
        <translation>钱包已解锁</translation>
    </message>
    <message>
        <source>Set password</source>
        <translation>设置密码</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>解锁钱包</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>停用钱包</translation>
    </message>
    <message>
        <source>Export wallet</source>
        <translation>导出钱包</translation>
    </message>
    <message>
        <source>Delete wallet</source>
        <translation>删除钱包</translation>
    </message>
    <message>
        <source>You must unlock the wallet before you can delete it.</source>
        <translation>您必须先解锁钱包才能将其删除。</translation>
    </message>
    <message>
        <source>Manage wallets</source>
        <translation>管理钱包</translation>
    </message>
    <message>
        <source>Add a wallet</source>
        <translation>添加钱包</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>地址簿</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>钱包</translation>
    </message>
</context>
<context>
    <name>ZyrWalletStartSheet</name>
    <message>
        <source>Add a wallet</source>
        <translation>添加钱包</translation>
    </message>
    <message>
        <source>Create a new wallet</source>
        <translation>创建新钱包</translation>
    </message>
    <message>
        <source>Restore a wallet</source>
        <translation>恢复钱包</translation>
    </message>
    <message>
        <source>Import a wallet file</source>
        <translation>导入钱包文件</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Import Wallet</source>
        <translation>导入钱包</translation>
    </message>
    <message>
        <source>Wallet files (*.vwallet)</source>
        <translation>钱包文件 (*.vwallet)</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>导入错误</translation>
    </message>
</context>
<context>
    <name>ZyrWalletTab</name>
    <message>
        <source>Wallet:</source>
        <translation>钱包:</translation>
    </message>
    <message>
        <source>Wallets</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Set password</source>
        <translation>设置密码</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Create password for this wallet</source>
        <translation>为此钱包创建密码</translation>
    </message>
    <message>
        <source>Unlock wallet</source>
        <translation>解锁钱包</translation>
    </message>
    <message>
        <source>Deactivate wallet</source>
        <translation>停用钱包</translation>
    </message>
    <message>
        <source>Wallet settings</source>
        <translation>钱包设置</translation>
    </message>
    <message>
        <source>Web3</source>
        <translation>Web3</translation>
    </message>
    <message>
        <source>Web3 Connect</source>
        <translation>Web3 连接</translation>
    </message>
    <message numerus="yes">
        <source>Web3: %n active session(s)</source>
        <translation>
            <numerusform>Web3: %n 个活跃会话</numerusform>
        </translation>
    </message>
    <message>
        <source>Web3: Ready</source>
        <translation>Web3: 就绪</translation>
    </message>
    <message>
        <source>Web3: Connect to dApp</source>
        <translation>Web3: 连接到 dApp</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Send tokens to one or multiple recipients</source>
        <translation>向一个或多个收款人发送代币</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>代币</translation>
    </message>
    <message>
        <source>Shared funds</source>
        <translation>共享资金</translation>
    </message>
    <message>
        <source>You don’t have any wallets. Create a new wallet or import an existing one.</source>
        <translation>您还没有任何钱包。请创建新钱包或导入现有钱包。</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>开始使用</translation>
    </message>
    <message>
        <source>Connecting to a node...</source>
        <translation>正在连接节点...</translation>
    </message>
    <message>
        <source>Wallet data loading...</source>
        <translation>正在加载钱包数据...</translation>
    </message>
    <message>
        <source>Creating wallet...</source>
        <translation>正在创建钱包...</translation>
    </message>
    <message>
        <source>Wallets loading...</source>
        <translation>正在加载钱包...</translation>
    </message>
    <message>
        <source>Wallet address: </source>
        <translation>钱包地址: </translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>地址已复制</translation>
    </message>
    <message>
        <source>Show QR code</source>
        <translation>显示二维码</translation>
    </message>
    <message>
        <source>full balance:</source>
        <translation>总余额:</translation>
    </message>
    <message>
        <source>available balance:</source>
        <translation>可用余额:</translation>
    </message>
    <message>
        <source>Last actions</source>
        <translation>最近操作</translation>
    </message>
    <message>
        <source>Restore a wallet: follow the steps on the right.</source>
        <translation>恢复钱包：请按右侧的步骤操作。</translation>
    </message>
    <message>
        <source>New wallet: follow the steps on the right.</source>
        <translation>新钱包：请按右侧的步骤操作。</translation>
    </message>
    <message>
        <source>The wallet is locked: unlock it to send tokens.</source>
        <translation>钱包已锁定：请解锁后再发送代币。</translation>
    </message>
    <message>
        <source>Not confirmed since %1</source>
        <translation>自 %1 起未确认</translation>
    </message>
    <message>
        <source>Not confirmed by the node</source>
        <translation>节点未确认</translation>
    </message>
    <message>
        <source>Refresh balances</source>
        <translation>刷新余额</translation>
    </message>
    <message>
        <source>Copy the %1 address</source>
        <translation>复制 %1 地址</translation>
    </message>
    <message>
        <source>Show the %1 address as a QR code</source>
        <translation>以二维码显示 %1 地址</translation>
    </message>
    <message>
        <source>Current wallet</source>
        <translation>当前钱包</translation>
    </message>
    <message>
        <source>No address on this network: the wallet does not know the network&apos;s identifier, so it can show balances only.</source>
        <translation>此网络上没有地址：钱包不知道该网络的标识符，只能显示余额。</translation>
    </message>
    <message>
        <source>Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.</source>
        <translation>离线：没有节点响应。请检查节点是否在运行，并在“设置”中检查节点模式和地址；发送和 Web3 会等待节点响应。</translation>
    </message>
    <message>
        <source>A view of the current wallet</source>
        <translation>当前钱包的视图</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3ErrorPopup</name>
    <message>
        <source>Web3 Start Failed</source>
        <translation>Web3 启动失败</translation>
    </message>
    <message>
        <source>The port on which the Web3 API server is running is occupied. If you have Vorteline Dashboard running, please turn it off.</source>
        <translation>Web3 API 服务器运行所用的端口已被占用。如果您正在运行 Vorteline Dashboard，请将其关闭。</translation>
    </message>
    <message>
        <source>Don&apos;t show again</source>
        <translation>不再显示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3SessionDelegate</name>
    <message>
        <source>Local connection</source>
        <translation>本地连接</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>在浏览器中打开</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>Session Details</source>
        <translation>会话详情</translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation>协议:</translation>
    </message>
    <message>
        <source>Session ID:</source>
        <translation>会话 ID:</translation>
    </message>
    <message>
        <source>Allowed Methods:</source>
        <translation>允许的方法:</translation>
    </message>
    <message>
        <source>All methods allowed</source>
        <translation>允许所有方法</translation>
    </message>
    <message>
        <source>No methods specified</source>
        <translation>未指定方法</translation>
    </message>
    <message>
        <source>Hide the session&apos;s details</source>
        <translation>隐藏会话详情</translation>
    </message>
    <message>
        <source>Show the session&apos;s details</source>
        <translation>显示会话详情</translation>
    </message>
</context>
<context>
    <name>ZyrWeb3SessionsPanel</name>
    <message>
        <source>Connected dApps</source>
        <translation>已连接的 dApp</translation>
    </message>
    <message numerus="yes">
        <source>Web3: %n active session(s)</source>
        <translation>
            <numerusform>Web3: %n 个活跃会话</numerusform>
        </translation>
    </message>
    <message>
        <source>Web3: Ready</source>
        <translation>Web3: 就绪</translation>
    </message>
    <message>
        <source>Web3: Disconnected</source>
        <translation>Web3: 已断开</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Waiting for dApp response</source>
        <translation>正在等待 dApp 响应</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>无活跃会话</translation>
    </message>
    <message>
        <source>Web3 Links</source>
        <translation>Web3 链接</translation>
    </message>
    <message>
        <source>No connected sites yet</source>
        <translation>暂无已连接的站点</translation>
    </message>
    <message>
        <source>Remove site</source>
        <translation>移除站点</translation>
    </message>
    <message>
        <source>Disconnect Session?</source>
        <translation>断开会话？</translation>
    </message>
    <message>
        <source>Disconnect from</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>this dApp</source>
        <translation>此 dApp</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>The WalletConnect relay cannot be reached now. Check the Internet connection and try again.</source>
        <translation>目前无法连接 WalletConnect 中继。请检查网络连接后重试。</translation>
    </message>
    <message>
        <source>The pairing did not succeed: %1</source>
        <translation>配对未成功：%1</translation>
    </message>
    <message>
        <source>The pairing did not succeed. Copy a new link from the dApp and try again.</source>
        <translation>配对未成功。请从 dApp 复制新的链接后重试。</translation>
    </message>
    <message>
        <source>older entry: name only</source>
        <translation>旧条目：仅名称</translation>
    </message>
    <message>
        <source>Allow %1</source>
        <translation>允许 %1</translation>
    </message>
    <message>
        <source>Remove the site %1</source>
        <translation>移除网站 %1</translation>
    </message>
    <message>
        <source>WalletConnect link</source>
        <translation>WalletConnect 链接</translation>
    </message>
</context>
<context>
    <name>ZyrWebServerController</name>
    <message>
        <source>The port %1 of the Web3 API is held by another program.</source>
        <translation>Web3 API 的端口 %1 被另一个程序占用。</translation>
    </message>
    <message>
        <source>The port %1 of the Web3 API is held by another program of your own user.</source>
        <translation>Web3 API 的端口 %1 被您本用户的另一个程序占用。</translation>
    </message>
    <message>
        <source>The port %1 of the Web3 API is held by a program of another user, &quot;%2&quot;: the wallet does not serve dApps until that program lets it go.</source>
        <translation>Web3 API 的端口 %1 被另一个用户“%2”的程序占用：在该程序释放端口之前，钱包不为 dApp 提供服务。</translation>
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
        <translation>加载中...</translation>
    </message>
</context>
</TS>
