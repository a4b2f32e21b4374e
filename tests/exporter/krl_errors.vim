" Lists the places of the file in a KRL error group of vim's KRL syntax, one
" "line:column:group" per line, into the file $KRL_ERRORS. Every error match
" starts at a word or holds a sign, so only those columns are looked at.
syntax on
set filetype=krl
let s:found = []
for s:line in range(1, line('$'))
  let s:text = getline(s:line)
  for s:column in range(1, len(s:text))
    let s:here = s:text[s:column - 1]
    let s:before = s:column > 1 ? s:text[s:column - 2] : ' '
    if s:here =~# '\s' || (s:here =~# '\w' && s:before =~# '\w')
      continue
    endif
    for s:id in synstack(s:line, s:column)
      let s:name = synIDattr(s:id, 'name')
      if s:name =~# '^krlError'
        call add(s:found, s:line . ':' . s:column . ':' . s:name)
      endif
    endfor
  endfor
endfor
call writefile(s:found, $KRL_ERRORS)
qall!
