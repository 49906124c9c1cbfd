-- The dates of the law the client's rules of the contracts screen still wrote by hand, as rows of
-- the law's figures: from January 2011 the payer withholds the pension (CAS) and health (CASS)
-- contributions on the civil-law contracts and the author rights.

insert into :schema.cifre_lege (de_la, cod, valoare, sursa) values
    ('2000-01-01', 'dda_cas_cass', 0, 'inainte de 2011 platitorul nu retinea CAS si CASS pe conventii civile si drepturi de autor'),
    ('2011-01-01', 'dda_cas_cass', 1, 'Legea 571/2003 art. 296^3 (OUG 58/2010): CAS si CASS pe conventii civile si drepturi de autor din ianuarie 2011')
on conflict (cod, de_la) do nothing;

select :schema.zv_cifre_lege_scrie();
