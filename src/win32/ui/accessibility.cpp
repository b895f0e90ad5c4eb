#include "accessibility.h"

#include "text.h"

#include <algorithm>
#include <string>

namespace ui {

Annotations::Annotations()
{
    // Another part of the thread may have chosen the multithreaded apartment; COM works in
    // either, and only a call that succeeded is balanced.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    m_uninitialize = SUCCEEDED(init);
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void **>(&m_services))))
        m_services = nullptr;
}

Annotations::~Annotations()
{
    clear();
    if (m_services)
        m_services->Release();
    if (m_uninitialize)
        CoUninitialize();
}

void Annotations::setName(HWND hwnd, std::string_view utf8)
{
    set(hwnd, PROPID_ACC_NAME, utf8);
}

void Annotations::setDescription(HWND hwnd, std::string_view utf8)
{
    set(hwnd, PROPID_ACC_DESCRIPTION, utf8);
}

void Annotations::set(HWND hwnd, const MSAAPROPID &property, std::string_view utf8)
{
    if (!m_services)
        return;
    const std::wstring text = WideUtf8(utf8);
    m_services->SetHwndPropStr(hwnd, DWORD(OBJID_CLIENT), CHILDID_SELF, property, text.c_str());
    remember(hwnd);
}

void Annotations::setLiveRegion(HWND hwnd)
{
    if (!m_services)
        return;
    // Zeroed as VariantInit would (that is oleaut32's, which the program need not load).
    VARIANT polite {};
    polite.vt = VT_I4;
    polite.lVal = kLivePolite;
    m_services->SetHwndProp(hwnd, DWORD(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, polite);
    remember(hwnd);
}

void Annotations::remember(HWND hwnd)
{
    if (std::find(m_annotated.begin(), m_annotated.end(), hwnd) == m_annotated.end())
        m_annotated.push_back(hwnd);
}

void Annotations::clear()
{
    if (!m_services)
        return;
    const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, kLiveSettingProperty};
    for (const HWND hwnd : m_annotated)
        m_services->ClearHwndProps(hwnd, DWORD(OBJID_CLIENT), CHILDID_SELF, properties, int(std::size(properties)));
    m_annotated.clear();
}

} // namespace ui
