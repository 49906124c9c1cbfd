-- The law's figures the client reads from the table of the law's figures, and the end of the
-- technical-unemployment exemption as the law set it.
--
-- The client reads every row of the table at once through `zv_cifre_lege_randuri()` (code, first
-- month as yyyymm, value), an immutable function that the table writes after every change with
-- `zv_cifra`: emptying the company's tables leaves both as they were, so the client and the
-- server's rules read the same figures.

create or replace function :schema.zv_cifre_lege_scrie()
returns void language plpgsql as $f$
declare
    v_corp text;
    v_randuri text;
begin
    select string_agg(format('when %L then case %s else %s::numeric end', c.cod, c.ramuri, c.primul), ' '
                      order by c.cod)
      into v_corp
      from (select l.cod,
                   string_agg(format('when p_anul * 100 + p_luna >= %s then %s::numeric',
                                     to_char(l.de_la, 'YYYYMM'), l.valoare), ' ' order by l.de_la desc) as ramuri,
                   (array_agg(l.valoare order by l.de_la))[1] as primul
              from :schema.cifre_lege l
             group by l.cod) c;
    select string_agg(format('(%L::varchar, %s, %s::numeric)', l.cod, to_char(l.de_la, 'YYYYMM'), l.valoare), ', '
                      order by l.cod, l.de_la)
      into v_randuri
      from :schema.cifre_lege l;
    execute 'create or replace function :schema.zv_cifra(p_cod text, p_anul integer, p_luna integer) '
            'returns numeric language sql immutable parallel safe as '
            || quote_literal(case when v_corp is null then 'select null::numeric'
                                  else 'select case p_cod ' || v_corp || ' end' end);
    execute 'create or replace function :schema.zv_cifre_lege_randuri() '
            'returns table (cod varchar, luna integer, valoare numeric) language sql immutable parallel safe as '
            || quote_literal(case when v_randuri is null then 'select null::varchar, null::integer, null::numeric where false'
                                  else 'select * from (values ' || v_randuri || ') r (cod, luna, valoare)' end);
end
$f$;

-- The exemption of technical-unemployment pay from contributions (OUG 28/2009, extended by
-- OUG 4/2010) ended on 31 December 2010: from January 2011 the validation kit refuses exempt days
-- ("OUG.4 s-a desfiintat"), as the D112 run declares them. The row that held it up to June 2012
-- gives way to the row of January 2011.

delete from :schema.cifre_lege where cod = 'scutire_somaj_tehnic' and de_la = date '2012-07-01';
insert into :schema.cifre_lege (de_la, cod, valoare, sursa) values
    ('2011-01-01', 'scutire_somaj_tehnic', 0,
     'OUG 4/2010: scutirea indemnizatiei de somaj tehnic de contributii s-a incheiat la 31 decembrie 2010; kitul de validare D112 refuza zilele scutite din ianuarie 2011 ("OUG.4 s-a desfiintat")')
on conflict (cod, de_la) do update set valoare = excluded.valoare, sursa = excluded.sursa;
update :schema.cifre_lege
   set sursa = 'OUG 28/2009, prelungita de OUG 4/2010 pana la 31 decembrie 2010'
 where cod = 'scutire_somaj_tehnic' and de_la = date '2009-01-01';

-- The captions of the public-pay laws on the pay sheet and the payslips of a public institution
-- (the cut of Law 118/2010 and the rise of Law 285/2010, from January 2011).
insert into :schema.cifre_lege (de_la, cod, valoare, sursa) values
    ('2009-01-01', 'captii_l118_l285', 0, 'inainte de 2011 statul are captiile obisnuite'),
    ('2011-01-01', 'captii_l118_l285', 1, 'Legea 285/2010: salariile bugetarilor din ianuarie 2011 (majorarea de 15 % peste diminuarea de 25 % a Legii 118/2010)')
on conflict (cod, de_la) do nothing;

-- The employer's contributions of the transfers and the declarations, by the month of their rule.
insert into :schema.cifre_lege (de_la, cod, valoare, sursa) values
    -- the employer's health base with the employer-borne work-accident sick pay
    ('2007-01-01', 'cass_angajator_cu_cmru', 0, 'regula programului: baza sanatatii angajatorului fara concediile de accident de munca suportate de angajator'),
    ('2008-08-01', 'cass_angajator_cu_cmru', 1, 'regula programului: din august 2008 baza sanatatii angajatorului cuprinde concediile de accident de munca suportate de angajator'),
    ('2011-01-01', 'cass_angajator_cu_cmru', 0, 'Legea 571/2003 titlul IX^2 (OUG 117/2010, din ianuarie 2011): baza sanatatii angajatorului fara concediile de accident de munca suportate de angajator'),
    -- the health contribution on the work-accident benefits: the fund-borne pay alone
    ('2007-01-01', 'cass_prestatii_fambp_doar_cmr', 0, 'regula programului: sanatatea pe prestatiile FAMBP cu concediile suportate de angajator'),
    ('2008-08-01', 'cass_prestatii_fambp_doar_cmr', 1, 'regula programului: din august 2008 sanatatea pe prestatiile FAMBP numai pe indemnizatiile suportate de fond'),
    -- the work-accident base with the minimum wage for the sick-leave days
    ('2009-01-01', 'fambp_salariu_minim_zile_cm', 0, 'regula programului inainte de 2011: baza FAMBP fara zilele de concediu medical'),
    ('2011-01-01', 'fambp_salariu_minim_zile_cm', 1, 'regula programului din ianuarie 2011 (contributiile titlului IX^2 din Legea 571/2003, OUG 117/2010): salariul minim pentru zilele de concediu medical in baza FAMBP'),
    -- the disabled persons' quota on the average head-count
    ('2007-01-01', 'handicap_numar_mediu', 0, 'Legea 448/2006 art. 78: cota pe numarul de salariati'),
    ('2008-12-01', 'handicap_numar_mediu', 1, 'Legea 448/2006 art. 78; Ordinul 590/2008: cota pe numarul mediu de salariati'),
    -- the health contribution of the civil-law contracts declared with an obligation code
    ('2009-01-01', 'cass_conventii_declarata', 0, 'formatul D112 de pana in iunie 2012 nu are cod de obligatie pentru sanatatea conventiilor'),
    ('2012-07-01', 'cass_conventii_declarata', 1, 'formatul D112 din iulie 2012 declara sanatatea conventiilor civile si a drepturilor de autor'),
    -- the split month of the education institutions, its pay in a second company schema
    ('2009-01-01', 'luna_schema_a_doua', 0, 'regula programului: luna intr-o singura schema'),
    ('2011-05-01', 'luna_schema_a_doua', 1, 'regula programului: in mai 2011 institutiile de invatamant au luna in doua scheme'),
    ('2011-06-01', 'luna_schema_a_doua', 0, 'regula programului: luna intr-o singura schema')
on conflict (cod, de_la) do nothing;

-- The health-fund declaration: the sick-leave contribution on the work-accident benefits.
insert into :schema.cifre_lege (de_la, cod, valoare, sursa) values
    ('2007-01-01', 'sanatate_contributie_fambp', 0, 'regula programului: declaratia de sanatate fara contributia pe prestatiile FAMBP'),
    ('2007-08-01', 'sanatate_contributie_fambp', 1, 'regula programului: din august 2007 declaratia de sanatate cuprinde contributia de concedii pe prestatiile FAMBP')
on conflict (cod, de_la) do nothing;

-- The single declaration (D112): the layout of the month and the daily average of its certificates.
insert into :schema.cifre_lege (de_la, cod, valoare, sursa) values
    ('2011-01-01', 'd112_format', 1, 'formatul declaratiei 112 din 2011 (schema DecUnica v1.0.1), pana in iunie 2012'),
    ('2012-07-01', 'd112_format', 2, 'formatul declaratiei 112 din iulie 2012, cu lista de obligatii a acestuia'),
    ('2009-01-01', 'd112_medie_cm_doua_zecimale', 0, 'regula programului: media zilnica a certificatelor declarata cum este stocata'),
    ('2011-02-01', 'd112_medie_cm_doua_zecimale', 1, 'regula programului: din februarie 2011 media zilnica a certificatelor (D_19) cu doua zecimale')
on conflict (cod, de_la) do nothing;

-- The month opening: the months whose new parameters take the law's minimum wage, average wage
-- and employee health rate rather than the closing month's, and the minimum wage before 2009.
insert into :schema.cifre_lege (de_la, cod, valoare, sursa) values
    ('2007-01-01', 'salminim', 390, 'regula programului: salariul minim al deschiderii lunilor din 2007'),
    ('2008-01-01', 'salminim', 500, 'regula programului: salariul minim al deschiderii lunilor ianuarie - septembrie 2008'),
    ('2008-10-01', 'salminim', 540, 'HG 1051/2008'),
    ('2007-01-01', 'deschidere_salminim_lege', 1, 'regula programului: deschiderea lunii scrie salariul minim al legii'),
    ('2010-01-01', 'deschidere_salminim_lege', 0, 'regula programului: deschiderea lunii preia salariul minim al lunii inchise'),
    ('2012-01-01', 'deschidere_salminim_lege', 1, 'regula programului: deschiderea lunii scrie salariul minim al legii'),
    ('2013-01-01', 'deschidere_salminim_lege', 0, 'regula programului: deschiderea lunii preia salariul minim al lunii inchise'),
    ('2007-01-01', 'deschidere_salmediu_lege', 0, 'regula programului: deschiderea lunii preia salariul mediu al lunii inchise'),
    ('2012-01-01', 'deschidere_salmediu_lege', 1, 'regula programului: deschiderea lunii scrie salariul mediu al legii bugetului pe 2012'),
    ('2013-01-01', 'deschidere_salmediu_lege', 0, 'regula programului: deschiderea lunii preia salariul mediu al lunii inchise'),
    ('2007-01-01', 'deschidere_cass_lege', 0, 'regula programului: deschiderea lunii preia procentul de sanatate al lunii inchise'),
    ('2008-07-01', 'deschidere_cass_lege', 1, 'Legea 95/2006: sanatatea salariatului 5,5 % din iulie 2008, scrisa la deschiderea lunii'),
    ('2008-08-01', 'deschidere_cass_lege', 0, 'regula programului: deschiderea lunii preia procentul de sanatate al lunii inchise')
on conflict (cod, de_la) do nothing;

-- Both functions as the table stands (also when every row above was there already).
select :schema.zv_cifre_lege_scrie();
