// CPrintInfo: the job's page range.
#include "platform/ui/printing/PrintInfo.h"

CPrintInfo::CPrintInfo()
    // A job offers its page numbers: the pages it prints are known to the view.
    : m_ownedDialog(std::make_unique<CPrintDialog>(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)),
      m_pPD(m_ownedDialog.get())
{
}

CPrintInfo::~CPrintInfo() = default;

UINT CPrintInfo::GetFromPage() const
{
    return (m_pPD->m_pd.Flags & PD_PAGENUMS) ? std::max<UINT>(m_pPD->m_pd.nFromPage, GetMinPage()) : GetMinPage();
}

UINT CPrintInfo::GetToPage() const
{
    return (m_pPD->m_pd.Flags & PD_PAGENUMS) ? std::min<UINT>(m_pPD->m_pd.nToPage, GetMaxPage()) : GetMaxPage();
}

bool CPrintInfo::IsChosenPage(UINT page) const
{
    if (!(m_pPD->m_pd.Flags & PD_PAGENUMS) || m_pPD->GetPageRanges().empty())
        return true;
    for (const auto& range : m_pPD->GetPageRanges())
        if (static_cast<int>(page) >= range.first && static_cast<int>(page) <= range.last)
            return true;
    return false;
}
