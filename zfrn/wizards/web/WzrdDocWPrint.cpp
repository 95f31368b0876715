// The client function PrintDoc of the web document page: the stored document (temp/datDoc
// of the data tree) as table rows for the print preview. Every stored value goes in as
// text through htmlEnc; amounts show 2 decimals.
#include <string_view>

#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/wizards/web/WzrdDocWPage.h"

namespace {

// Builds the whole printed document as one string of table rows and returns it, writing nothing to
// the page itself. Short helpers read a field of temp/datDoc and wrap it in a row: R, T, W and A
// give complete rows, while N gives only cells and needs its own tr around it. The header, party
// fields, grid Print() results, totals and journal are appended in the order they appear on paper.
// The second Total is worked out here, so total 100, discount 10 and shipping 5 print 95. Journal
// lines with neither debit nor credit are left out, and DS and CS sum the rest for the closing
// row.
constexpr std::u16string_view kPrintDoc = uR"JS(    function PrintDoc(){
      var str='', d=function(f){ return zml.get('temp','datDoc',f); }, g=function(f){ return htmlEnc(d(f)); };
      var m=function(f){ return Mask(zml.val('temp','datDoc',f),2); };
      var R=function(l,v,wide){ return '<tr><td><p>'+l+'</p></td><td'+(wide ? " colspan='3'" : '')+'>'+v+'</td></tr>'; };
      var T=function(l,v){ return R(l,'<p>'+v+'</p>'); }, W=function(l,v){ return R(l,'<p>'+v+'</p>',1); };
      var N=function(l,v,wide){ return "<td class='pDscr'><p>"+l+'</p></td><td'+(wide ? " colspan='3'" : '')+'>'+v+'</td>'; };
      var I=function(v){ return "<input disabled style='width:80px;text-align:right;background-color:white;' value='"+v+"'>"; };
      var A=function(l,v){ return "<tr><td colspan='2'><p class='pDscr'>"+l+'</p></td><td>'+I(v)+'</td></tr>'; };
      var X=function(v){ return "<textarea cols='50' rows='4' style='resize:none;background-color:white;' disabled>"+v+'</textarea>'; };
      str=str+"<tr><td class='Blue'><p style='padding:2px 0px 2px 40px; color:white; font-size:110%;'>"+'@GROUPTR@'+'</p></td></tr>';
      str=str+"<tr><td><table class='tblDocR'><tr><td><table class='tblDocR'>";
      str=str+T('@TR:Branch@',g('z_branch'));
?inv?      str=str+T('@TR:Store@',g('z_store'));
      str=str+T('@TR:Group@',g('z_group'))+T('@TR:Type@',g('z_type'));
      str=str+"</table></td><td><table class='tblDocR'><tr><td></td><td></td></tr>";
      str=str+T('@TR:Folio@',g('z_folio'))+T('@TR:Date@',g('z_date'));
      str=str+'</table></td></tr></table></td></tr>';
      str=str+"<tr><td><table class='tblDocR'><tr><td>";
?code|tin|addr|acc?      str=str+"<table class='tblDocR'>";
?bank?      str=str+T('@TR:Bank@',g('z_bank'));
?code&sup?      str=str+T('@TR:Supplier@',g('z_code'));
?code&cust?      str=str+T('@TR:Customer@',g('z_code'));
?tin?      str=str+T('@TR:TaxIdNum@',g('z_tin'));
?addr?      str=str+"<tr><td colspan='2'>"+X(g('z_nameaddr'))+'</td></tr>';
?acc?      str=str+R('@TR:Entry@','<p>'+g('z_jtype')+'</p><p>'+g('z_num')+'</p>');
?acc?      str=str+W('@TR:Month 13@',g('z_month13'));
?code|tin|addr|acc?      str=str+'</table>';
      str=str+"</td><td><table class='tblDocR'>";
?disc?      str=str+R('@TR:Discounts@','<p>'+g('z_discount1')+'</p><p>'+g('z_discount2')+'</p><p>'+g('z_discount3')+'</p>');
?cur?      str=str+W('@TR:Currency@',g('z_currency'))+W('@TR:Rate@',g('z_rate'));
?trader&sup?      str=str+W('@TR:Buyer@',g('z_trader'));
?trader&cust?      str=str+W('@TR:Seller@',g('z_trader'));
?acc?      str=str+"<tr><td></td><td colspan='2'><p>"+g('z_mask')+'</p></td></tr>';
?ref?      str=str+W('@TR:Reference@',g('z_reference'));
      str=str+'</table></td></tr></table></td></tr>';
?inv?      str=str+doc.prod.Print();
?inv&adv?      str=str+doc.advance.Print();
?port?      str=str+doc.portfolio.Print();
?acc?      str=str+doc.journal.Print();
      str=str+"<tr><td class='tdDoc'><table class='tblDocR'><tr><td><table class='tblDocR'>";
?int?      str=str+'<tr>'+N('@TR:Interest %@','<p>'+g('z_interestp')+'</p>')+'</tr>';
?due?      str=str+'<tr>'+N('@TR:Due days@','<p>'+g('z_duedays')+'</p>')+N('@TR:Due Date@','<p>'+g('z_duedate')+'</p>')+'</tr>';
?terms?      str=str+'<tr>'+N('@TR:Terms@','<p>'+g('z_terms')+'</p>',1)+'</tr>';
?cmt&inv?      str=str+'<tr>'+N('@TR:Ship to@',X(g('z_comment')),1)+'</tr>';
?cmt&!inv?      str=str+'<tr>'+N('@TR:Comment@',X(g('z_comment')),1)+'</tr>';
      str=str+"</table></td><td><table class='tblDocR'>";
?disc|frt|tax|tax2|adv|port?      str=str+A('@TR:Total@',m('z_total'));
?disc?      str=str+A('@TR:Discount@',m('z_discount'));
?frt?      str=str+A('@TR:Shipping@',m('z_freight'));
?disc|frt?      str=str+A('@TR:Total@',Mask(zml.val('temp','datDoc','z_total')-zml.val('temp','datDoc','z_discount')+zml.val('temp','datDoc','z_freight'),2));
?tax2?      str=str+A('@TR:Tax2@',m('z_tax2'));
?int?      str=str+A('@TR:Interest@',m('z_interest'));
?port?      str=str+A('@TR:To assign@',m('z_toassign'));
?!port&tax?      str=str+A('@TR:Sales Tax@',m('z_tax'));
?adv?      str=str+"<tr><td class='pDscr'><p>"+'@TR:Advance@'+'</p></td><td></td><td>'+I(m('z_advance'))+'</td></tr>';
?!acc&!port?      str=str+A('@TR:Amount@',m('z_amount'));
?!acc&port&credit?      str=str+A('@TR:Credit@',m('z_amount'));
?!acc&port&!credit?      str=str+A('@TR:Debit@',m('z_amount'));
      str=str+'</table></td></tr></table></td></tr>';
      str=str+"<tr><td class='tdDoc'><table class='tblDocR' style='border:1px solid gray'><caption class='cptDoc'>Journal</caption>";
      str=str+"<tr><td><p>Account</p></td><td><p>Concept</p></td><td style='text-align:right;'><p>Debit</p></td><td style='text-align:right;'><p>Credit</p></td>";
      str=str+'<td><p>Project</p></td><td><p>Department</p></td><td><p>Reference</p></td><td><p>Description</p></td></tr>';
      var DS=0, CS=0, n=zml.N('temp','datDoc','z_journal');
      for (var i=0;i<n;i++) {
        var j=function(f){ return htmlEnc(zml.get('temp','datDoc','z_journal',i,f)); };
        var D=zml.val('temp','datDoc','z_journal',i,'z_debit') || 0, C=zml.val('temp','datDoc','z_journal',i,'z_credit') || 0;
        DS=DS+D; CS=CS+C;
        if (D==0 && C==0) continue;
        str=str+'<tr><td><p>'+j('z_account')+'</p></td><td><p>'+j('z_conc')+'</p></td><td>'+I((D==0) ? '' : Mask(D,2))+'</td><td>'+I((C==0) ? '' : Mask(C,2))+'</td>';
        str=str+'<td><p>'+j('z_proj')+'</p></td><td><p>'+j('z_dept')+'</p></td><td><p>'+j('z_refer')+'</p></td><td><p>'+j('z_dscr')+'</p></td></tr>';
      }
      str=str+'<tr><td></td><td></td><td>'+I(Mask(DS,2))+'</td><td>'+I(Mask(CS,2))+'</td><td></td><td></td><td></td><td></td></tr>';
      str=str+'</table></td></tr>';
      return str;
    })JS";

}  // namespace

// Hands over the template as it stands: the condition prefixes between question marks and the @TR:
// label marks are still in the text when c.Js receives it, so a new line of the script must follow
// the same notation. A prefix governs one line only, which is why the table opened under
// code|tin|addr|acc is closed under the very same condition; changing one of the two without the
// other would leave the tags unbalanced. The function goes out at the point where the caller
// stands in the page script.
void WzrdDocWPrintDoc(WzrdDocWCtx& c) { c.Js(kPrintDoc); }
