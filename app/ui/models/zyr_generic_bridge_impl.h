// Definitions of ZyrGenericBridge<T>. Include only in the one source file that instantiates
// the bridge for a record type (template class ZyrGenericBridge<T>;).
#pragma once

#include "app/ui/models/zyr_generic_bridge.h"
#include "app/core/zyr_thread_checks.h"

template <class T>
ZyrGenericBridge<T>::ZyrGenericBridge(QObject* parent) : ZyrGenericBridgeBase(parent), m_data(new Data{T(), this})
{
}

template <class T>
ZyrGenericBridge<T>::ZyrGenericBridge(Data* data) : ZyrGenericBridgeBase(nullptr), m_data(data)
{
    if (m_data)
        m_data->owner = this;
}

template <class T>
ZyrGenericBridge<T>::ZyrGenericBridge(const ZyrGenericBridge& other)
    : ZyrGenericBridgeBase(other.parent()), m_data(other.m_data ? new Data{other.m_data->item, this} : nullptr)
{
}

template <class T>
ZyrGenericBridge<T>::ZyrGenericBridge(ZyrGenericBridge&& other) noexcept
    : ZyrGenericBridgeBase(other.parent()), m_data(other.m_data)
{
    other.m_data = nullptr;
    if (m_data)
        m_data->owner = this;
}

template <class T>
ZyrGenericBridge<T>& ZyrGenericBridge<T>::operator=(const ZyrGenericBridge& other)
{
    if (this == &other)
        return *this;
    Data* copy = other.m_data ? new Data{other.m_data->item, this} : nullptr;
    delete m_data;
    m_data = copy;
    return *this;
}

template <class T>
ZyrGenericBridge<T>& ZyrGenericBridge<T>::operator=(ZyrGenericBridge&& other) noexcept
{
    if (this == &other)
        return *this;
    delete m_data;
    m_data = other.m_data;
    other.m_data = nullptr;
    if (m_data)
        m_data->owner = this;
    return *this;
}

template <class T>
ZyrGenericBridge<T>::~ZyrGenericBridge()
{
    delete m_data;
}

template <class T>
QVariant ZyrGenericBridge<T>::getFieldValue(const T& item, const QString& name)
{
    return item.getFieldValue(name);
}

template <class T>
bool ZyrGenericBridge<T>::setFieldValue(T& item, const QString& name, const QVariant& value)
{
    return item.setFieldValue(name, value);
}

template <class T>
void ZyrGenericBridge<T>::setValue(const QString& name, const QVariant& value)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_data && setFieldValue(m_data->item, name, value))
        emit valueChanged(name);
}

template <class T>
QVariant ZyrGenericBridge<T>::getValue(const QString& name) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_data ? getFieldValue(m_data->item, name) : QVariant();
}

template <class T>
QVariant ZyrGenericBridge<T>::operator[](const QString& name) const
{
    return getValue(name);
}
