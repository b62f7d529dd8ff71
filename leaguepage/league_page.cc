/*
 * Builds the league's HTML page as one string, with its style, script and data inside it.
 * leaguePage measures the clubs, writes a section per club, projects roster and prospects in one
 * call, then hands slices of that result to the prospect table, the retire table and pageData.
 * Player pages are not written as HTML: playerData stores them as JSON under the anchor that the
 * links use, and the script draws one when the address fragment matches a key. Rows, projections
 * and rating labels are matched by position, so their orders must agree across the functions.
 * League texts arrive in CP932 and pass through html() or cp932ToUtf8, while texts already in
 * UTF-8 need escaping alone.
 */
#include "leaguepage/league_page.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

#include "base/text.h"
#include "growthcore/projection.h"
#include "growthcore/season_explanation.h"
#include "leaguepage/json_text.h"
#include "leaguepage/html_text.h"

namespace {

// Japanese faces first: a browser that falls back to the generic family alone may pick a face
// without kana and draw empty boxes.
const char kStyle[] = R"CSS(
body{font-family:"Hiragino Kaku Gothic ProN","Hiragino Sans","Yu Gothic","Meiryo","Noto Sans CJK JP","Noto Sans JP","IPAexGothic","IPAGothic","TakaoGothic",sans-serif;margin:0;color:#1d2733;background:#f6f7f9}
header{position:sticky;top:0;z-index:10;background:#1d3557;color:#fff;padding:.4em 1em;display:flex;flex-wrap:wrap;align-items:baseline;gap:.2em 1.2em;box-shadow:0 1px 4px rgba(0,0,0,.25)}
header a{color:#fff;margin-right:.9em;text-decoration:none}header a:hover{text-decoration:underline}header h1 a{margin:0}
main{padding:0 1em 2em}
.page{display:none;scroll-margin-top:5em}.page:target{display:block}.home{display:block}.page:target~.home{display:none}
body.viewing-player #player{display:block}body.viewing-player #home{display:none}
h1{font-size:1.3em;margin:.1em 0}h2{font-size:1.2em;border-bottom:2px solid #1d3557}h3{font-size:1.05em}
.charts{display:flex;flex-wrap:wrap;gap:8px}.charts figure{margin:0;background:#fff;border:1px solid #d5dae1}
table{border-collapse:collapse;background:#fff;margin:.4em 0 1em;font-size:.85em}
th,td{border:1px solid #d5dae1;padding:1px 5px;text-align:right;white-space:nowrap}th{background:#e8ecf1}
td.name,th.name{text-align:left}th.club{white-space:normal;min-width:6em;text-align:center}
.g6{background:#f4c542}.g5{background:#f08a6c}.g4{background:#f7c59f}.g3{background:#fbefc6}.g2{background:#d9ecd0}.g1{background:#cfdff0}.g0{color:#98a2ad}
td.codes span{display:inline-block;width:1.3em;text-align:center;margin-right:1px}
.r1{background:#7fc97f}.r2{background:#b5dfa9}.r3{background:#e3f1d6}.r4{background:#fbe3cf}.r5{background:#f6bfa5}.r6{background:#ee9178}
.legend span{padding:0 .5em;margin-left:.3em}td sup{color:#4a5561;margin-left:2px}
.up{color:#1a7f37}.down{color:#c62828}
.filters{margin:.5em 0}.filters input{width:4em}th[data-key]{cursor:pointer;text-decoration:underline dotted}
th[data-key].asc::after{content:" ▲"}th[data-key].desc::after{content:" ▼"}
.multiples{display:grid;grid-template-columns:repeat(auto-fill,170px);gap:6px}.multiples svg{background:#fff;border:1px solid #d5dae1}
ul.moves{margin:.3em 0 1em}
svg.chart{font-size:10px}svg .grid{stroke:#e3e7ec}svg .tick,svg .axis{fill:#4a5561}
svg .chart-title{font-size:11px;font-weight:bold;fill:#1d2733}svg .value{font-size:9px;fill:#1d2733}
svg .band{fill:#9ec5e8;opacity:.6}svg polyline{stroke-width:2;fill:none}svg polyline.points,svg polyline.past{stroke:#1d3557}
svg polyline.median{stroke:#e63946}svg polyline.rating{stroke:#2a9d8f}
.club0{--club:#0072b2}.club1{--club:#d55e00}.club2{--club:#009e73}.club3{--club:#e69f00}.club4{--club:#cc79a7}.club5{--club:#262626}
figure.club-charts{margin:.4em 0 1em;max-width:920px;background:#fff;border:1px solid #d5dae1;padding:6px 10px}
svg.club-chart{display:block;width:100%;height:auto;font-size:12px;margin-top:6px}svg.club-chart .chart-title{font-size:12px}svg.club-chart polyline{stroke:var(--club);stroke-linejoin:round}
.club-legend{list-style:none;margin:0;padding:0;display:flex;flex-wrap:wrap;gap:2px 18px;font-size:.9em}
.club-legend .swatch{display:inline-block;width:22px;height:4px;background:var(--club);vertical-align:middle;margin-right:5px}
.club-legend .first{color:#4a5561;font-size:.9em}figcaption{font-size:.8em;color:#4a5561;margin-top:4px}
figure.club-charts.focus polyline{opacity:.12}figure.club-charts.focus polyline.on{opacity:1;stroke-width:3}
)CSS";

// Draws a player's page from the page's data when it is opened, and sorts and filters the
// prospect table. Everything else on the page is plain HTML.
const char kScript[] = R"JS(
(function(){
const D=JSON.parse(document.getElementById('league-data').textContent);
const esc=t=>String(t).replace(/[&<>"]/g,c=>({'&':'&amp;','<':'&lt;','>':'&gt;','"':'&quot;'}[c]));
function ticks(a,b,n){const raw=(b-a||1)/n,p=Math.pow(10,Math.floor(Math.log10(raw)));
  const st=Math.max(1,[1,2,5,10].map(m=>m*p).find(s=>s>=raw)),out=[];
  for(let v=Math.ceil(a/st)*st;v<=b+1e-9;v+=st)out.push(Math.round(v*100)/100);return out;}
function chart(o){
  const W=o.w,H=o.h,l=34,r=8,t=18,b=20,x0=o.x0,x1=o.x1===o.x0?o.x0+1:o.x1;
  const x=v=>(l+(v-x0)/(x1-x0)*(W-l-r)).toFixed(1),y=v=>(H-b-(v-o.y0)/(o.y1-o.y0)*(H-t-b)).toFixed(1);
  let s=`<svg class="chart" viewBox="0 0 ${W} ${H}" width="${W}" height="${H}" role="img"><title>${esc(o.title)}</title><text class="chart-title" x="${l}" y="12">${esc(o.title)}</text>`;
  for(const [v,lab] of o.yt)s+=`<line class="grid" x1="${l}" x2="${W-r}" y1="${y(v)}" y2="${y(v)}"/><text class="tick" x="${l-4}" y="${+y(v)+3}" text-anchor="end">${lab}</text>`;
  for(const v of ticks(x0,x1,W>300?8:3))s+=`<text class="tick" x="${x(v)}" y="${H-6}" text-anchor="middle">${v}</text>`;
  if(o.band&&o.band.length)s+=`<polygon class="band" points="${o.band.map(p=>x(p[0])+','+y(p[3])).join(' ')} ${o.band.slice().reverse().map(p=>x(p[0])+','+y(p[1])).join(' ')}"><title>10-90%</title></polygon>`;
  for(const ln of o.lines)if(ln.p.length)s+=`<polyline class="${ln.c}" points="${ln.p.map(p=>x(p[0])+','+y(p[1])).join(' ')}"><title>${esc(ln.t)}</title></polyline>`;
  return s+'</svg>';}
const pointTicks=()=>ticks(0,D.top,4).map(v=>[v,v]);
const letterTicks=[1,2,3,4,5,6].map(v=>[v,D.letters[v]]);
function place(club,squad){return club<0?'プロスペクト':esc(D.clubs[club])+' '+squad+'軍';}
function playerPage(id){
  const p=D.players[id],k=p.k?'p':'f',h=p.h;
  let out=`<h2>${esc(p.n)}</h2><p class="place">${p.at}</p><table class="now">${D.heads[k]}${p.row}</table>`;
  if(h.length){
    const x0=h[0][0],x1=h[h.length-1][0];
    out+='<div class="charts"><figure class="history">'+chart({title:'能力ポイントの推移',w:440,h:190,x0,x1,y0:0,y1:D.top,yt:pointTicks(),
      lines:[{c:'points',t:'能力P',p:h.map(r=>[r[0],r[6]])}]})+'</figure>';
  } else out+='<div class="charts">';
  if(p.pr.length){
    const past=h.map(r=>[r[5],r[6]]),ages=p.pr.map(a=>a[0]).concat(past.map(a=>a[0]));
    out+='<figure class="projection">'+chart({title:`予測: ${D.futures}通りの将来 (中央値と10-90%)`,w:440,h:190,
      x0:Math.min(...ages),x1:Math.max(...ages),y0:0,y1:D.top,yt:pointTicks(),band:p.pr,
      lines:[{c:'median',t:'中央値',p:p.pr.map(a=>[a[0],a[2]])},{c:'past',t:'実績',p:past}]})+'</figure>';
  }
  out+='</div>';
  if(!h.length)return out+'<p>履歴はまだありません。</p>';
  const x0=h[0][0],x1=h[h.length-1][0];
  out+=why(h,p.x||[]);
  out+='<h3>能力ごとの推移</h3><div class="multiples">'+D.labels[k].map((lab,i)=>chart({title:lab,w:170,h:100,x0,x1,y0:1,y1:6,
    yt:letterTicks,lines:[{c:'rating',t:lab,p:h.map(r=>[r[0],r[7+i]])}]})).join('')+'</div>';
  const moves=[];
  h.forEach((r,i)=>{const prev=h[i-1];
    if(!prev)moves.push(`シーズン${r[0]}: ${r[1]?'入団':'記録開始'} ${place(r[2],r[3])}`);
    else if(prev[2]!==r[2]||prev[3]!==r[3])moves.push(`シーズン${r[0]}: ${place(prev[2],prev[3])} → ${place(r[2],r[3])}`);});
  out+='<h3>所属と移動</h3><ul class="moves">'+moves.map(m=>'<li>'+m+'</li>').join('')+'</ul>';
  out+='<table class="history"><tr><th>シーズン</th><th></th><th class="name">球団</th><th>軍</th><th>枠</th><th>年齢</th><th>能力P</th>'+
    D.labels[k].map(l=>'<th>'+esc(l)+'</th>').join('')+'</tr>';
  for(const r of h){
    out+=`<tr><td>${r[0]}<td>${r[1]?'入団':''}<td class="name">${r[2]<0?'プロスペクト':esc(D.clubs[r[2]])}<td>${r[3]||''}<td>${r[4]||''}<td>${r[5]}<td>${r[6]}`;
    for(let i=7;i<r.length;i++)out+=`<td class="g${r[i]}">${D.letters[r[i]]||r[i]}`;
  }
  return out+'</table>';}
const signedText=(v,d)=>(v>0?'+':'')+v.toFixed(d);
// Why his points moved: each season's change against what his age and curve made likely.
function why(h,x){
  const rows=h.map((r,i)=>[r,x[i]]).filter(a=>a[1]);
  if(!rows.length)return '';
  let exp=0,act=0;rows.forEach(([,e])=>{exp+=e[0];act+=e[1];});
  const luck=act-exp;
  let out='<section class="why"><h3>なぜ変わったか</h3><p class="why-summary">'+rows.length+' シーズンで成長曲線より '+
    signedText(luck,1)+' ポイント'+(luck>=0?'上':'下')+' (実際 '+signedText(act,0)+'、年齢と曲線による期待 '+signedText(exp,1)+')</p>'+
    '<table class="why"><tr><th>シーズン</th><th>年齢</th><th>実際</th><th>期待 (年齢と曲線)</th><th>運 (抽選)</th></tr>';
  for(const [r,e] of rows){const l=e[1]-e[0];
    out+=`<tr><td>${r[0]}<td>${r[5]-1}→${r[5]}<td>${signedText(e[1],0)}<td>${signedText(e[0],1)}<td class="${l>0?'up':l<0?'down':''}">${signedText(l,1)}`;}
  return out+'</table><p class="note">期待: 成長モデルがその年齢で各能力に与えた上がる確率と下がる確率から見込まれる能力P の変化。運 = 実際 - 期待。'+
    '能力が S と表示されるのはシーズンごとの表示の抽選で、能力値は A と同じ (変化ではない)。</p></section>';}
function route(){
  let id=location.hash.slice(1);try{id=decodeURIComponent(id);}catch(e){}
  const on=Object.prototype.hasOwnProperty.call(D.players,id);
  document.body.classList.toggle('viewing-player',on);
  if(on){document.getElementById('player').innerHTML=playerPage(id);window.scrollTo(0,0);}
}
addEventListener('hashchange',route);route();
// Pointing at a club in the legend brings its lines forward in both club charts.
for(const f of document.querySelectorAll('figure.club-charts'))for(const li of f.querySelectorAll('.club-legend li')){
  const lines=f.querySelectorAll('polyline.club'+li.dataset.club);
  li.addEventListener('mouseenter',()=>{f.classList.add('focus');lines.forEach(l=>l.classList.add('on'));});
  li.addEventListener('mouseleave',()=>{f.classList.remove('focus');lines.forEach(l=>l.classList.remove('on'));});}
const table=document.querySelector('table.prospect-table'),form=document.querySelector('form.filters');
if(table&&form){
  const body=table.tBodies[0],rows=[...body.rows].filter(r=>r.dataset.kind);
  function filter(){
    const f=form.elements,num=n=>f[n].value===''?null:Number(f[n].value);let shown=0;
    const age=num('age'),points=num('points'),peak=num('peak'),kind=f.kind.value;
    for(const r of rows){const d=r.dataset;
      const on=(!kind||d.kind===kind)&&(age===null||+d.age<=age)&&(points===null||+d.points>=points)&&(peak===null||+d.peak>=peak);
      r.hidden=!on;shown+=on;}
    f.shown.value=shown+' / '+rows.length+'人';}
  form.addEventListener('input',filter);filter();
  for(const th of table.querySelectorAll('th[data-key]'))th.addEventListener('click',()=>{
    const key=th.dataset.key,desc=!th.classList.contains('desc');
    for(const o of table.querySelectorAll('th[data-key]'))o.classList.remove('asc','desc');
    th.classList.add(desc?'desc':'asc');
    const val=r=>key==='kind'?r.dataset.kind:Number(r.dataset[key]);
    rows.sort((a,b)=>{const u=val(a),v=val(b);return (u<v?-1:u>v?1:0)*(desc?-1:1);});
    for(const r of rows)body.appendChild(r);});
}
})();
)JS";


// A text of the league files on the page: converted from CP932 and escaped, once each, here.
std::string html(std::string_view sjis) { return escapeHtml(cp932ToUtf8(sjis)); }

// Shown codes: "S" is 6, "-" 0, "A" to "E" 5 to 1, so a cell's colour follows the grade shown.
int gradeOf(std::string_view code) {
  // The index of a code is its grade, so "B" gives 4 and the style class g4. pageData sends its
  // letters in this same order, because the script turns a grade back into a letter by index;
  // change both together.
  static const char* kCodes[] = {"-", "E", "D", "C", "B", "A", "S"};
  for (int i = 0; i < 7; ++i) {
    if (code == kCodes[i]) return i;
  }
  // A code outside the list shares grade 0 with "-", so an unexpected text is still printed, in
  // the pale colour of g0.
  return 0;
}

// Takes the code as the league stores it and uses it twice, once for the colour and once,
// converted and escaped, as the text: "B" becomes a cell of class g4 that reads B.
std::string codeCell(std::string_view code) {
  return formatText("<td class=\"g%d\">", gradeOf(code)) + html(code) + "</td>";
}

// The text goes in as it stands, which lets callers pass links and spans; whatever comes from a
// name or a label has to be escaped before the call. Without a class the cell gets no class
// attribute at all.
std::string cell(const std::string& text, const char* cls = nullptr) {
  return (cls ? formatText("<td class=\"%s\">", cls) : std::string("<td>")) + text + "</td>";
}

// Takes plain UTF-8 and escapes it here, unlike cell, so a column name handed over as ready HTML
// would be escaped twice and show its entities.
std::string head(const std::vector<std::string>& columns) {
  std::string out = "<tr>";
  for (const std::string& c : columns) out += "<th>" + escapeHtml(c) + "</th>";
  return out + "</tr>";
}

// For a roster player the fragment equals the key playerData stores him under, since both come
// from playerAnchor. If the two differed, the script would find no such player and leave the
// current view in place.
std::string playerLink(const PlayerRow& p) {
  return "<a href=\"#" + playerAnchor(p) + "\">" + html(p.name) + "</a>";
}

// Blank when there is no earlier figure to compare with or the player is not registered, which
// keeps an unknown change apart from a true zero.
std::string changeCell(const PlayerRow& p) {
  if (!p.pointsLastSeason || !p.registered) return cell("");
  // With 212 points now and 205 last season the cell reads +7 in the "up" class; with equal points
  // it reads +0 and has no class.
  const int change = p.abilityPoints - *p.pointsLastSeason;
  return cell(formatText("%+d", change), change > 0 ? "up" : change < 0 ? "down" : nullptr);
}

// Yields five cells in the order age, potential, growth years, peak age, ability points. Several
// tables place them under their own heads, so a change of count or order here has to be made in
// those heads too.
std::string registryCells(const PlayerRow& p) {
  // An unregistered player still gets five cells, otherwise the cells after them would slide left
  // under the wrong heads.
  if (!p.registered) return cell("") + cell("") + cell("") + cell("") + cell("");
  return cell(formatText("%d", p.age)) + cell(formatText("%.2f", p.potential)) +
         cell(formatText("%d", p.growthYears)) + cell(peakAgeText(p.peakAge)) +
         cell(formatText("%d", p.abilityPoints));
}

// The table heads of a squad's fielders and pitchers, the ratings named as the league names them.
std::vector<std::string> fielderColumns(const RatingNames& names) {
  // The order mirrors the cells of fielderRow: six fixed columns, the aptitudes, the ratings, then
  // nine more, the last six of them filled by registryCells and changeCell. A column added here
  // needs its cell at the same place there.
  std::vector<std::string> columns = {"枠", "役割", "印", "選手名", "打", "型"};
  // Converted but not escaped, because head escapes the names when it writes them.
  for (const std::string& n : names.fielderAptitudes) columns.push_back(cp932ToUtf8(n));
  for (const std::string& n : names.fielderRatings) columns.push_back(cp932ToUtf8(n));
  for (const char* c : {"補1", "補2", "基礎", "年齢", "素質", "成長年数", "ピーク", "能力P", "前季比"}) columns.push_back(c);
  return columns;
}

// Mirrors pitcherRow in the same way: seven fixed columns, the ratings, then eight, of which the
// last six come from registryCells and changeCell.
std::vector<std::string> pitcherColumns(const RatingNames& names) {
  std::vector<std::string> columns = {"枠", "役割", "印", "選手名", "投", "型", "球速"};
  for (const std::string& n : names.pitcherRatings) columns.push_back(cp932ToUtf8(n));
  for (const char* c : {"補", "背番", "年齢", "素質", "成長年数", "ピーク", "能力P", "前季比"}) columns.push_back(c);
  return columns;
}

// Returns a whole table row, used both in the squad tables and as the "row" of playerData, where
// the script sets it under the heads that pageData sends. One function for both keeps the two
// views alike.
std::string fielderRow(const PlayerRow& p) {
  const FielderLine& l = p.fielderLine;
  // The role text is already UTF-8 and is escaped alone, while mark, bats and type are league
  // texts that html() must convert first. Swapping the two treatments would garble the Japanese.
  std::string row = "<tr>" + cell(formatText("%d", p.slot)) + cell(escapeHtml(roleText(p))) +
                    cell(html(textOf(l.mark))) + cell(playerLink(p), "name") + cell(html(textOf(l.bats))) +
                    cell(html(textOf(l.hitterType)));
  // One coloured cell per aptitude and then per ability, in stored order; the heads list the
  // aptitude and rating names in that order as well.
  for (const auto& a : l.aptitudes) row += codeCell(textOf(a));
  for (const auto& a : l.abilities) row += codeCell(textOf(a));
  row += cell(formatText("%d", l.modifier1)) + cell(formatText("%d", l.modifier2)) +
         cell(formatText("%d", l.tenfoldShown));
  return row + registryCells(p) + changeCell(p) + "</tr>";
}

// The pitchers' counterpart of fielderRow, with the same two uses. Its cells must follow
// pitcherColumns, whose seventh column holds the doubledShown figure.
std::string pitcherRow(const PlayerRow& p) {
  const PitcherLine& l = p.pitcherLine;
  std::string row = "<tr>" + cell(formatText("%d", p.slot)) + cell(escapeHtml(roleText(p))) +
                    cell(html(textOf(l.mark))) + cell(playerLink(p), "name") + cell(html(textOf(l.delivery))) +
                    cell(html(textOf(l.grade))) +
                    cell(formatText("%d", l.doubledShown));
  for (const auto& r : l.ratings) row += codeCell(textOf(r));
  row += cell(formatText("%d", l.shiftedShown)) + cell(formatText("%d", l.carriedNumber));
  return row + registryCells(p) + changeCell(p) + "</tr>";
}

// A block stands for one squad of one club, so the block number alone picks the players. The list
// is walked twice since fielders and pitchers have different columns and need separate tables;
// within each table the snapshot's order is kept. A squad with no players yields two tables of
// heads alone.
std::string squadTables(const LeagueSnapshot& s, int block, const RatingNames& names) {
  std::string out = "<table class=\"roster fielders\">" + head(fielderColumns(names));
  for (const PlayerRow& p : s.players) {
    if (p.block() == block && !p.isPitcher) out += fielderRow(p);
  }
  out += "</table><table class=\"roster pitchers\">" + head(pitcherColumns(names));
  for (const PlayerRow& p : s.players) {
    if (p.block() == block && p.isPitcher) out += pitcherRow(p);
  }
  return out + "</table>";
}

// The ranks of the six clubs by values as the table shows them (so two cells that read the same
// share a rank), 1 for the best: the largest, or the smallest where less is better.
std::vector<int> ranksOf(const std::vector<double>& values, const char* format, bool higherIsBetter) {
  std::vector<double> shown;
  // Formatting and reading back rounds a value exactly as the cell prints it: under "%.1f" both
  // 71.04 and 70.96 become 71.0 and tie. The format's output has to begin with a number, as
  // std::stod throws on text it cannot read.
  for (double v : values) shown.push_back(std::stod(formatText(format, v)));
  std::vector<int> ranks;
  for (std::size_t c = 0; c < shown.size(); ++c) {
    int rank = 1;
    // A rank is one more than the number of strictly better values, each comparison adding 0 or 1.
    // Shown values 71.0, 71.0 and 70.5 get ranks 1, 1 and 3: ties share a rank and the next one is
    // skipped. Comparing a value with itself adds nothing, so the loop needs no exception for it.
    for (std::size_t o = 0; o < shown.size(); ++o) rank += higherIsBetter ? shown[o] > shown[c] : shown[o] < shown[c];
    ranks.push_back(rank);
  }
  return ranks;
}

// The club's strength now and its change since the season before, as the history recorded it.
std::string strengthCell(const LeagueSnapshot& s, double strength, int rank, int club) {
  // The rank appears twice, as the class r1 to r6 that colours the cell and as the small figure
  // after the strength.
  std::string out = formatText("<td class=\"r%d\">%.1f<sup>%d</sup>", rank, strength, rank);
  // Without a recorded change the span is left out altogether; a change of exactly zero is written
  // as +0.0 with an empty class and so takes neither colour.
  if (const std::optional<double> change = strengthChange(s, club)) {
    out += formatText(" <span class=\"%s\">%+.1f</span>", *change > 0 ? "up" : *change < 0 ? "down" : "", *change);
  }
  return out + "</td>";
}

// How many of the last seasons the club charts draw, one point a season: a longer history would
// squeeze six crossing rank lines into a braid no one can follow. The seasons-first counts beside
// the charts still cover the whole history.
constexpr int kChartedSeasons = 100;

// The club charts' frame in the SVG's own units; the page scales it to the width it has.
constexpr double kChartWidth = 900, kChartLeft = 62, kChartRight = 14, kChartTop = 22, kChartBottom = 26;

// A step for about `wanted` ticks over `span` that reads as a round number: 1, 2 or 5 times a
// power of ten, never less than one season.
int tickStep(int span, int wanted) {
  // The floor of 1 keeps the step at a whole season or point and also covers a span of 0, whose
  // logarithm would be minus infinity.
  const double raw = std::max(1.0, double(span) / wanted);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // Takes the first round multiple that is not below the raw step. A span of 99 with 8 ticks
  // wanted gives raw 12.375 and power 10; 10 is too small, so the step is 20 and fewer ticks than
  // wanted are drawn.
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return std::max(1, static_cast<int>(m * power));
  }
  // Ten times the power is at least the raw step by the way the power is chosen, so this is
  // reached just when rounding in the logarithm leaves the power too low.
  return static_cast<int>(10 * power);
}

/// One chart of the six clubs over the same seasons: a polyline per club, season along x.
struct ClubChart {
  // Written as a second class on the svg element, next to club-chart.
  const char* cls;    // "ranks" or "strength"
  std::string title;  // UTF-8: the chart's name for a screen reader
  std::string label;  // UTF-8: what its values are, written above the lines
  double height = 0;
  // These set the ends of the season axis, and every season in the lines should lie between them;
  // a point outside would be placed beyond the frame.
  int firstSeason = 0, lastSeason = 0;
  // The top value may be the smaller one: the rank chart runs from 1 at the top to the last rank
  // at the bottom. The two must differ as soon as the chart has a tick or a point, because the
  // scale divides by their difference.
  double top = 0, bottom = 0;                                     // the values at the top and the bottom edge
  std::vector<std::pair<double, std::string>> valueTicks;         // value, UTF-8 label
  // The array index is the club's number, which also selects the line's colour class and ties the
  // line to its legend entry.
  std::array<std::vector<std::pair<int, double>>, kClubs> lines;  // season, value
};

// Draws the grid and its labels first and the lines last, so that the lines lie on top. Both club
// charts go through here and share the horizontal frame, which puts the same season at the same x
// in each.
std::string clubChartSvg(const LeagueSnapshot& s, const ClubChart& chart) {
  const double right = kChartWidth - kChartRight, low = chart.height - kChartBottom;
  // At least 1, so a chart whose first and last season coincide does not divide by zero.
  const int span = std::max(1, chart.lastSeason - chart.firstSeason);
  // Spreads the seasons evenly from 62 to 886. For seasons 1 to 11, season 6 lands at 62 + 5 * 824
  // / 10 = 474.
  auto x = [&](int season) { return kChartLeft + (season - chart.firstSeason) * (right - kChartLeft) / span; };
  // Maps the top value to the upper edge and the bottom value to the lower one, whichever of them
  // is larger. In the rank chart, 260 high with ranks 1 to 6, rank 3 lies at 22 + 2 * 212 / 5 =
  // 106.8.
  auto y = [&](double v) { return kChartTop + (v - chart.top) * (low - kChartTop) / (chart.bottom - chart.top); };
  std::string out = formatText("<svg class=\"club-chart %s\" viewBox=\"0 0 %.0f %.0f\" role=\"img\"><title>", chart.cls,
                               kChartWidth, chart.height) +
                    escapeHtml(chart.title) + "</title>" +
                    formatText("<text class=\"chart-title\" x=\"%.0f\" y=\"12\">", kChartLeft) + escapeHtml(chart.label) +
                    "</text>";
  // Each value tick gives a line across the whole frame and a label that ends 6 units left of it.
  for (const auto& [value, label] : chart.valueTicks) {
    out += formatText("<line class=\"grid\" x1=\"%.0f\" x2=\"%.0f\" y1=\"%.1f\" y2=\"%.1f\"/>", kChartLeft, right,
                      y(value), y(value)) +
           formatText("<text class=\"tick value-tick\" x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\" "
                      "dominant-baseline=\"middle\">",
                      kChartLeft - 6, y(value)) +
           escapeHtml(label) + "</text>";
  }
  // Round seasons, and the last one always: the season just played is the one a keeper looks for.
  const int step = tickStep(span, 8);
  std::vector<int> seasonTicks;
  // Starts at the first multiple of the step within the range and stops half a step before the
  // last season, so that no label crowds the final one. For seasons 3 to 102 with step 20 the
  // ticks are 20, 40, 60 and 80; 100 is dropped because 102 follows.
  for (int season = (chart.firstSeason + step - 1) / step * step; season < chart.lastSeason - step / 2; season += step)
    seasonTicks.push_back(season);
  // The loop ends strictly before the last season even with a step of 1, where half a step is 0,
  // so this tick is never a duplicate.
  seasonTicks.push_back(chart.lastSeason);
  for (int season : seasonTicks) {
    out += formatText("<line class=\"grid\" x1=\"%.1f\" x2=\"%.1f\" y1=\"%.0f\" y2=\"%.0f\"/>", x(season), x(season),
                      kChartTop, low) +
           formatText("<text class=\"tick season-tick\" x=\"%.1f\" y=\"%.0f\" text-anchor=\"middle\">%d</text>",
                      x(season), low + 16, season);
  }
  // Left of the first season's tick, where no tick can stand.
  out += formatText("<text class=\"axis\" x=\"%.0f\" y=\"%.0f\" text-anchor=\"end\">シーズン</text>", kChartLeft - 6,
                    low + 16);
  // Clubs are drawn in number order, so where lines cross the higher number covers the lower. The
  // class club0 to club5 gives the line its colour in the style and is also what the script
  // searches for when a legend entry is pointed at.
  for (int c = 0; c < kClubs; ++c) {
    out += formatText("<polyline class=\"club%d\" points=\"", c);
    // Points are pairs "x,y" parted by spaces. A club with no recorded season gets an empty list,
    // which draws nothing but keeps its polyline in place.
    for (std::size_t i = 0; i < chart.lines[c].size(); ++i)
      out += formatText("%s%.1f,%.1f", i ? " " : "", x(chart.lines[c][i].first), y(chart.lines[c][i].second));
    // The title inside the polyline is what a browser shows as a tooltip over the line.
    out += "\"><title>" + escapeHtml(clubTitle(s.league, c)) + "</title></polyline>";
  }
  return out + "</svg>";
}

// The clubs' ranks after each of the charted seasons, 1 at the top.
ClubChart rankChart(const RankHistory& ranks, std::size_t from) {
  // The values fill the struct in field order, with 1 as the top and kClubs as the bottom, which
  // puts the best rank uppermost. The index from must lie inside ranks.seasons; the chart begins
  // at that entry and runs to the newest.
  ClubChart chart{"ranks", "球団の順位の推移", "順位 (総合力の順)", 260, ranks.seasons[from], ranks.seasons.back(),
                  1, kClubs, {}, {}};
  for (int r = 1; r <= kClubs; ++r) chart.valueTicks.push_back({r, formatText("%d位", r)});
  for (int c = 0; c < kClubs; ++c) {
    // The rank at index i belongs to the season at index i, so both are read with the same index,
    // counted over the whole history and not from the start of the chart.
    for (std::size_t i = from; i < ranks.seasons.size(); ++i)
      chart.lines[c].push_back({ranks.seasons[i], ranks.ranks[c][i]});
  }
  return chart;
}

// The clubs' strength over the same seasons, on one scale so the gaps between them read.
ClubChart strengthChart(const LeagueSnapshot& s, int firstSeason, int lastSeason) {
  // Top and bottom stay 0 here until the recorded values are known; the scale is worked out after
  // the loop.
  ClubChart chart{"strength", "球団の総合力の推移", "総合力", 240, firstSeason, lastSeason, 0, 0, {}, {}};
  // Starting from the infinities lets the first value set both ends, and low stays above high
  // exactly when no value was taken.
  double low = INFINITY, high = -INFINITY;
  for (int c = 0; c < kClubs; ++c) {
    for (const ClubSeason& t : strengthTrend(s, c)) {
      // Keeps to the window of the rank chart, so the two charts cover the same seasons even
      // though strengthTrend may reach further back.
      if (t.season < firstSeason || t.season > lastSeason) continue;
      chart.lines[c].push_back({t.season, t.averagePoints});
      low = std::min(low, t.averagePoints);
      high = std::max(high, t.averagePoints);
    }
  }
  if (low > high) return chart;  // no club recorded in these seasons: no scale to draw
  // The scale is widened to whole steps. Values from 61.3 to 74.8 span 14 after rounding up, which
  // gives step 5, bottom 60 and top 75, with ticks at 60, 65, 70 and 75.
  const int step = tickStep(static_cast<int>(std::ceil(high - low)), 4);
  chart.bottom = std::floor(low / step) * step;
  // The top is at least one step above the bottom. If all values are 70.0, the step is 1 and
  // rounding would give 70 for both ends; the maximum makes the top 71 and keeps the scale's
  // divisor from being zero.
  chart.top = std::max(chart.bottom + step, std::ceil(high / step) * step);
  // Bottom, top and step are whole numbers, so adding the step accumulates no rounding error and
  // the tick at the top itself is reached.
  for (double v = chart.bottom; v <= chart.top; v += step) chart.valueTicks.push_back({v, formatText("%.0f", v)});
  return chart;
}

// The legend both club charts share: each club's colour and name, and how often it was first.
std::string clubLegend(const LeagueSnapshot& s, const RankHistory& ranks) {
  std::string out = "<ul class=\"club-legend\">";
  for (int c = 0; c < kClubs; ++c) {
    // The class colours the swatch, while data-club is the number the script appends to
    // "polyline.club" to find the lines of this entry.
    out += formatText("<li class=\"club%d\" data-club=\"%d\"><span class=\"swatch\"></span>", c, c) +
           escapeHtml(clubTitle(s.league, c)) +
           formatText(" <span class=\"first\">首位 %d季</span></li>", ranks.seasonsFirst[c]);
  }
  return out + "</ul>";
}

// The clubs over the seasons: how their ranks moved and their strength beside it. A line needs
// two seasons; before them a sentence says so instead of an empty frame.
std::string clubCharts(const LeagueSnapshot& s, const RankHistory& ranks) {
  std::string out = "<h3>球団の推移: 順位と総合力</h3>";
  // Checked before any indexing: from here on the code relies on there being a first and a last
  // season.
  if (ranks.seasons.size() < 2) {
    return out + formatText("<p class=\"no-chart\">順位の推移は2シーズン以上の記録から描きます (記録済み: %zuシーズン)。</p>",
                            ranks.seasons.size());
  }
  // An index into the history, not a season number. With 130 recorded seasons it is 30 and the
  // last 100 are drawn; with 100 or fewer it is 0. Comparing before subtracting matters, since the
  // sizes are unsigned and a negative result would wrap to a huge index.
  const std::size_t from = ranks.seasons.size() > std::size_t(kChartedSeasons) ? ranks.seasons.size() - kChartedSeasons : 0;
  std::string span = formatText("シーズン%d-%d", ranks.seasons[from], ranks.seasons.back());
  if (from > 0) span += formatText(" (直近%dシーズン、全%zuシーズン中)", kChartedSeasons, ranks.seasons.size());
  // Legend and both charts sit in one figure because the script looks for the lines inside the
  // figure that holds the legend; in separate figures, pointing at a club would no longer
  // highlight it in both.
  out += "<figure class=\"club-charts\">" + clubLegend(s, ranks) + clubChartSvg(s, rankChart(ranks, from)) +
         clubChartSvg(s, strengthChart(s, ranks.seasons[from], ranks.seasons.back())) +
         "<figcaption>順位は各シーズン後の総合力の大きい順 (同じ値は同順位)。" + span +
         "。首位の回数は記録の全シーズンから。" + kStrengthFormula + "</figcaption></figure>";
  return out;
}

// Expects measures[c] to hold club c's values in the order of clubMeasureLabels. The table has one
// column per club and opens with two derived rows, the strength and the count of first places,
// before the measures themselves. The section's id is home, the page shown when no other is
// chosen.
std::string overview(const LeagueSnapshot& s, const std::vector<std::vector<double>>& measures) {
  std::string out = "<section id=\"home\" class=\"page home\"><h2>リーグ概要</h2>";
  out += formatText("<p>記録済みシーズン: %d</p>", s.seasons);
  out += "<h3>球団比較</h3><p class=\"legend\">各項目の順位 (良い順: 能力P・素質・総合力は大きい順、年齢は若い順):";
  for (int r = 1; r <= kClubs; ++r) out += formatText(" <span class=\"r%d\">%d位</span>", r, r);
  out += std::string("</p><p class=\"formula\">") + kStrengthFormula +
         "。右の数は前のシーズンからの変化。</p><table class=\"measures\"><tr><th class=\"name\">項目</th>";
  for (int c = 0; c < kClubs; ++c) {
    out += formatText("<th class=\"club\"><a href=\"#club-%d\">", c) + escapeHtml(clubTitle(s.league, c)) + "</a></th>";
  }
  out += "</tr>";
  std::vector<double> strengths;
  for (int c = 0; c < kClubs; ++c) strengths.push_back(clubStrength(measures[c]));
  // The format is the one strengthCell prints with, so clubs whose cells read the same also share
  // a rank.
  const std::vector<int> strengthRanks = ranksOf(strengths, "%.1f", true);
  out += "<tr class=\"strength\"><td class=\"name\">総合力</td>";
  for (int c = 0; c < kClubs; ++c) out += strengthCell(s, strengths[c], strengthRanks[c], c);
  out += "</tr>";
  // Worked out once and used twice, for the row of first places and for the charts below the
  // table, which therefore rest on the same ranking.
  const RankHistory ranks = rankHistory(s);
  out += "<tr class=\"seasons-first\"><td class=\"name\">首位回数</td>";
  for (int c = 0; c < kClubs; ++c) out += formatText("<td>%d</td>", ranks.seasonsFirst[c]);
  out += "</tr>";
  const auto& labels = clubMeasureLabels();
  for (std::size_t m = 0; m < labels.size(); ++m) {
    std::vector<double> values;
    for (int c = 0; c < kClubs; ++c) values.push_back(measures[c][m]);
    // This ranks hides the outer history of the same name within the loop; after the loop the name
    // means the history again, and that is what clubCharts receives. The label's own format
    // decides both the ties and the text of the cell.
    const std::vector<int> ranks = ranksOf(values, labels[m].format, measureHigherIsBetter(m));
    out += "<tr><td class=\"name\">" + escapeHtml(labels[m].label) + "</td>";
    for (int c = 0; c < kClubs; ++c) {
      out += formatText("<td class=\"r%d\">", ranks[c]) + formatText(labels[m].format, measures[c][m]) +
             formatText("<sup>%d</sup></td>", ranks[c]);
    }
    out += "</tr>";
  }
  out += "</table>" + clubCharts(s, ranks);
  return out + "</section>";
}

// The names must stand in the order in which ratingsOf gives the numbers, because the script pairs
// label i with entry 7 + i of a history record. They are sent unescaped; the script escapes them
// when it draws.
std::vector<std::string> ratingLabels(bool isPitcher, const RatingNames& names) {
  std::vector<std::string> out;
  if (isPitcher) {
    for (const std::string& n : names.pitcherRatings) out.push_back(cp932ToUtf8(n));
  } else {
    for (const std::string& n : names.fielderRatings) out.push_back(cp932ToUtf8(n));
  }
  return out;
}

// Picks the pitcher or fielder side by the record's own flag and copies its numbers into a plain
// vector, so playerData can write either kind with one loop.
std::vector<int> ratingsOf(const HistoryRecord& r) {
  if (r.isPitcher) return {r.pitcher.ratings.begin(), r.pitcher.ratings.end()};
  return {r.fielder.abilities.begin(), r.fielder.abilities.end()};
}

// The player's ratings as his roster line shows them, each letter in its grade's colour.
std::string ratingLetters(const PlayerRow& p) {
  std::string out = "<td class=\"codes\">";
  // Colours like codeCell, but as spans, so that all the letters share one cell and the tables
  // need a single ability column for fielders and pitchers alike.
  auto letter = [&](std::string_view code) {
    out += formatText("<span class=\"g%d\">", gradeOf(code)) + html(code) + "</span>";
  };
  if (p.isPitcher) {
    for (const auto& r : p.pitcherLine.ratings) letter(textOf(r));
  } else {
    for (const auto& a : p.fielderLine.abilities) letter(textOf(a));
  }
  return out + "</td>";
}

// The anchor of a prospect's page, by his place in the list (1 = newest).
std::string prospectAnchor(const PlayerRow& p) { return formatText("q%d", p.slot); }

// A negative club marks a prospect. The prefix q keeps his anchor apart from the p and f of
// playerAnchor, so the keys of the two groups cannot collide in the page's data.
std::string anchorOf(const PlayerRow& p) { return p.club < 0 ? prospectAnchor(p) : playerAnchor(p); }

// Where the player stands, written so that it reads as a place and not as a batting order.
std::string placeHtml(const LeagueSnapshot& s, const PlayerRow& p) {
  // The result is HTML that the script inserts without escaping, so each text is escaped here.
  // This case must come first: a prospect's club number is negative and cannot be used for a
  // club's link or title.
  if (p.club < 0) return "プロスペクト " + escapeHtml(roleText(p)) + formatText(" (リスト%d番目)", p.slot);
  // Kept in a named string so that the pointer passed to formatText below stays valid during the
  // call.
  const std::string role = escapeHtml(roleText(p)) + (p.isPitcher ? "投手" : "野手");
  return formatText("<a href=\"#club-%d\">", p.club) + escapeHtml(clubTitle(s.league, p.club)) +
         formatText("</a> %d軍 %s (枠%d)", p.squad, role.c_str(), p.slot);
}

// Entry i of projected must belong to entry i of rows. The data attributes on each row are what
// the script sorts and filters by, so they carry plain numbers even where the visible cell is
// blank or worded differently.
std::string prospectTable(const std::vector<PlayerRow>& rows, const std::vector<Projection>& projected) {
  std::string out =
      "<section id=\"prospects\" class=\"page list\"><h2>プロスペクト</h2>"
      "<form class=\"filters\" onsubmit=\"return false\"><label>種別 <select name=\"kind\"><option value=\"\">すべて"
      "</option><option>野手</option><option>投手</option></select></label> <label>年齢 ≤ <input name=\"age\" "
      "type=\"number\" min=\"0\"></label> <label>能力P ≥ <input name=\"points\" type=\"number\" min=\"0\"></label> "
      "<label>予測ピーク ≥ <input name=\"peak\" type=\"number\" min=\"0\"></label> <output name=\"shown\"></output>"
      "</form><table class=\"prospect-table sortable\"><thead><tr><th data-key=\"place\">順</th>"
      "<th data-key=\"kind\">種別</th><th class=\"name\">選手名</th><th>能力</th><th data-key=\"age\">年齢</th>"
      "<th data-key=\"potential\">素質</th><th>成長年数</th><th>ピーク</th><th data-key=\"points\">能力P</th>"
      "<th data-key=\"peak\">予測ピーク</th></tr></thead><tbody>";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PlayerRow& p = rows[i];
    // May be empty. The cell is then blank but data-peak is 0, so such a row sorts lowest by peak
    // and disappears once a minimum above 0 is entered.
    const std::optional<ProjectedPeak> peak = projectedPeak(projected[i]);
    // The script compares data-kind with the text of the chosen option, so the role text of a
    // prospect has to match the options in the form above.
    out += formatText("<tr data-place=\"%d\" data-kind=\"", p.slot) + escapeHtml(roleText(p)) +
           formatText("\" data-age=\"%d\" data-potential=\"%.2f\" data-points=\"%d\" data-peak=\"%.0f\">", p.age,
                      p.potential, p.abilityPoints, peak ? peak->points : 0) +
           cell(formatText("%d", p.slot)) + cell(escapeHtml(roleText(p))) +
           cell("<a href=\"#" + prospectAnchor(p) + "\">" + html(p.name) + "</a>", "name") + ratingLetters(p) +
           registryCells(p) + cell(peak ? formatText("%.0f", peak->points) : "") + "</tr>";
  }
  // The notice spans the ten columns of the head. It has no data-kind, and the script gathers only
  // rows that have one, so it is neither counted nor hidden by the filters.
  if (rows.empty()) out += "<tr><td colspan=\"10\">なし</td></tr>";
  return out + "</tbody></table></section>";
}

// The candidates with what put them there: the squad average they fall below, and where their
// projection says their points go next season and at best from here.
std::string retireTable(const LeagueSnapshot& s, const std::vector<PlayerRow>& rows,
                        const std::vector<Projection>& rosterProjections) {
  std::string out = "<section id=\"retireCandidates\" class=\"page list\"><h2>引退候補</h2>"
                    "<p>ピーク年齢を過ぎ、能力P が同じ軍の同じ種別の平均を下回る選手。</p><table>" +
                    head({"球団", "軍", "枠", "役割", "選手名", "能力", "年齢", "素質", "成長年数", "ピーク", "能力P",
                          "軍の平均", "来季予測", "予測ピーク"});
  for (const PlayerRow& p : rows) {
    // A candidate row does not carry its position in the roster, and the projections are ordered
    // by that position, so it is looked up by name. The rows therefore have to be drawn from
    // s.players, and rosterProjections has to hold one entry per player in that order.
    const std::size_t at = static_cast<std::size_t>(
        std::find_if(s.players.begin(), s.players.end(), [&](const PlayerRow& r) { return r.name == p.name; }) -
        s.players.begin());
    const Projection& projection = rosterProjections[at];
    const std::optional<ProjectedPeak> peak = projectedPeak(projection);
    // Like the peak, this may be empty, and its cell is then left blank while the row keeps its
    // full number of cells.
    const std::optional<double> next = nextSeasonPoints(projection);
    out += "<tr>" + cell(formatText("<a href=\"#club-%d\">", p.club) + escapeHtml(clubTitle(s.league, p.club)) + "</a>", "name") +
           cell(formatText("%d", p.squad)) + cell(formatText("%d", p.slot)) + cell(escapeHtml(roleText(p))) +
           cell(playerLink(p), "name") + ratingLetters(p) + registryCells(p) +
           cell(formatText("%.1f", squadAverage(s.players, p.club, p.squad, p.isPitcher))) +
           cell(next ? formatText("%.0f", *next) : "") +
           cell(peak ? formatText("%.0f (%d歳)", peak->points, peak->age) : "") + "</tr>";
  }
  // The colspan equals the fourteen columns of the head above; adjust it when a column is added or
  // removed.
  if (rows.empty()) out += "<tr><td colspan=\"14\">なし</td></tr>";
  return out + "</table></section>";
}

// Expects UTF-8 and returns a complete JSON string with its quotes, which is why callers add none.
// League texts need cp932ToUtf8 first.
std::string jsonText(const std::string& utf8) { return jsonString(utf8); }

// The comma precedes every element but the first, so an empty vector gives [] and no trailing
// comma appears, which JSON.parse would reject.
std::string jsonTexts(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + jsonText(texts[i]);
  return out + "]";
}

// One player's page as data, drawn by the page's script when it is opened: a page of drawn
// elements per player would make the file grow with every player and season it holds.
std::string playerData(const LeagueSnapshot& s, const PlayerRow& p, const Projection& projection, int& topPoints) {
  std::string explained;  // per record of "h": [expected, actual] of the season it closes, or 0
  // The key is the player's anchor, looked up by the script from the address. The name is sent as
  // plain text, since the script escapes it, while "at" and "row" are finished HTML that it
  // inserts unchanged.
  std::string out = jsonText(anchorOf(p)) + ":{\"n\":" + jsonText(cp932ToUtf8(p.name)) +
                    formatText(",\"k\":%d,\"at\":", p.isPitcher ? 1 : 0) + jsonText(placeHtml(s, p)) +
                    ",\"row\":" + jsonText(p.isPitcher ? pitcherRow(p) : fielderRow(p)) + ",\"h\":[";
  const std::vector<const HistoryRecord*> seasons = careerOf(s, p);
  for (std::size_t i = 0; i < seasons.size(); ++i) {
    const HistoryRecord& r = *seasons[i];
    const auto [club, squad] = clubAndSquadOfBlock(r.block);
    // The script reads a record by position: season, joined flag, club, squad, slot, age, points,
    // and from index 7 the ratings. New fields cannot be put in between without changing the
    // script. The stored slot counts from 0, so 4 is sent as 5; a negative one is sent as 0, which
    // the script shows as blank.
    out += formatText("%s[%d,%d,%d,%d,%d,%d,%d", i ? "," : "", r.season, r.event == HistoryEvent::Created ? 1 : 0,
                      club, squad, r.slot < 0 ? 0 : r.slot + 1, r.age(), r.abilityPoints());
    for (int v : ratingsOf(r)) out += formatText(",%d", v);
    out += "]";
    // A change needs the record before it, so the first record has no explanation. Where there is
    // none a 0 is written in its place, so "x" stays as long as "h"; the script joins the two by
    // index and skips the zeros.
    const std::optional<SeasonExplanation> e = i ? explainSeason(*seasons[i - 1], r) : std::nullopt;
    explained += (i ? "," : "") + (e ? formatText("[%.2f,%d]", e->expectedPoints, e->actualPoints) : std::string("0"));
    // The reference is shared by the calls for all players, so the value grows to the highest
    // points seen so far, past or projected.
    topPoints = std::max(topPoints, r.abilityPoints());
  }
  out += "],\"x\":[" + explained + "],\"pr\":[";
  for (std::size_t i = 0; i < projection.ages.size(); ++i) {
    const ProjectedAge& a = projection.ages[i];
    // Sent as age, low, median, high. The script draws the band between entries 1 and 3 and the
    // median line from entry 2.
    out += formatText("%s[%d,%.0f,%.0f,%.0f]", i ? "," : "", a.age, a.low, a.median, a.high);
    // Rounded up, so that a fractional upper end of the band cannot rise above the common scale.
    topPoints = std::max(topPoints, static_cast<int>(std::ceil(a.high)));
  }
  return out + "]}";
}

std::string pageData(const LeagueSnapshot& s, const std::vector<Projection>& projected, int futures,
                     const RatingNames& names) {
  // Raised by each playerData call below, so the scale can be computed only after both loops have
  // run. A highest value of 187 gives a scale up to 200, and exactly 200 gives 250, which leaves
  // room above the line.
  int topPoints = 0;
  std::string players;
  // The projections hold the roster first and the prospects after it, so roster player i uses
  // entry i and the prospects' loop adds the roster's size.
  for (std::size_t i = 0; i < s.players.size(); ++i)
    players += (i ? "," : "") + playerData(s, s.players[i], projected[i], topPoints);
  for (std::size_t i = 0; i < s.prospects.size(); ++i)
    players += "," + playerData(s, s.prospects[i], projected[s.players.size() + i], topPoints);
  std::vector<std::string> clubs;
  for (int c = 0; c < kClubs; ++c) clubs.push_back(clubTitle(s.league, c));
  std::vector<std::string> letters;
  // Same order as the codes in gradeOf, so that index 4 is "B" on both sides.
  for (const char* code : {"-", "E", "D", "C", "B", "A", "S"}) letters.push_back(code);
  // One scale for every player's points: the highest the page holds, rounded up.
  const int scaleTop = (topPoints / 50 + 1) * 50;
  return formatText("{\"futures\":%d,\"top\":%d,\"clubs\":", futures, scaleTop) + jsonTexts(clubs) +
         ",\"letters\":" + jsonTexts(letters) + ",\"labels\":{\"f\":" + jsonTexts(ratingLabels(false, names)) +
         ",\"p\":" + jsonTexts(ratingLabels(true, names)) + "},\"heads\":{\"f\":" + jsonText(head(fielderColumns(names))) +
         ",\"p\":" + jsonText(head(pitcherColumns(names))) + "},\"players\":{" + players + "}}";
}

}  // namespace

// Numbers the slots of all blocks in one run: slot 1 of block 0 is 0, and slot 5 of block 2 is
// twice the slots per block plus 4. Numbers stay unique as long as slots run from 1 to the block's
// size. Fielders and pitchers are counted separately, and the prefix keeps f0 and p0 apart.
std::string playerAnchor(const PlayerRow& p) {
  return formatText(p.isPitcher ? "p%d" : "f%d",
                    p.block() * (p.isPitcher ? kPitchersPerBlock : kFieldersPerBlock) + p.slot - 1);
}

std::string leaguePage(const LeagueSnapshot& s, const LeagueSettings& settings, int futures) {
  const std::string& leagueName = settings.name;
  // One list of values per club, kept until the overview is written at the end.
  std::vector<std::vector<double>> measures;
  for (int c = 0; c < kClubs; ++c) measures.push_back(clubMeasures(s, c));
  // Already converted and escaped here, so it is inserted as it stands in both the title and the
  // header; an unnamed league gets a general word instead.
  const std::string title = leagueName.empty() ? std::string("リーグ") : html(leagueName);

  std::string out = "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                    "<title>" + title + "</title><style>";
  out += kStyle;
  out += "</style></head><body><header><h1><a href=\"#home\">" + title + "</a></h1><nav><a href=\"#home\">概要</a>";
  for (int c = 0; c < kClubs; ++c) {
    // The number in the link is the one in the id of the club's section below, and the style shows
    // a section when it is the link's target.
    out += formatText("<a class=\"club-link\" href=\"#club-%d\">", c) + escapeHtml(clubTitle(s.league, c)) + "</a>";
  }
  out += "<a href=\"#prospects\">プロスペクト</a><a href=\"#retireCandidates\">引退候補</a></nav></header><main>";

  for (int c = 0; c < kClubs; ++c) {
    out += formatText("<section id=\"club-%d\" class=\"page club\"><h2>", c) + escapeHtml(clubTitle(s.league, c)) +
           "</h2>";
    // The block functions turn a club number into the block numbers of its two squads, which
    // squadTables compares with each player's block.
    out += "<h3>１軍</h3>" + squadTables(s, firstSquadBlock(c), settings.ratingNames);
    out += "<h3>２軍</h3>" + squadTables(s, secondSquadBlock(c), settings.ratingNames);
    out += "</section>";
  }
  // The roster's players first, then the prospects, as pageData reads them.
  std::vector<PlayerRow> everyone = s.players;
  // One joined list means one call for the projections, and its result is split again at
  // s.players.size(). The prospect table takes the part after that point, the retire table the
  // part before it, and pageData the whole.
  everyone.insert(everyone.end(), s.prospects.begin(), s.prospects.end());
  const std::vector<Projection> projected = projectionsOf(everyone, settings.retirementAge, futures);
  out += prospectTable(s.prospects, {projected.begin() + s.players.size(), projected.end()});
  out += retireTable(s, retireCandidates(s.players), {projected.begin(), projected.begin() + s.players.size()});
  // Left empty for the script, which fills it with the chosen player's page and sets the body
  // class that makes it visible and hides the overview.
  out += "<section id=\"player\" class=\"page player\"></section>";
  // Last in the document, so the rule that hides it while another page is the target can see
  // that page before it.
  out += overview(s, measures);
  // The data element has to stand before the script, which reads it as soon as it runs, and both
  // stand after the tables, form and legend that the script looks up once at the start. Moved to
  // the head, the script would find none of them.
  out += "</main><script type=\"application/json\" id=\"league-data\">" + pageData(s, projected, futures, settings.ratingNames) +
         "</script><script>" + kScript + "</script></body></html>\n";
  return out;
}
